#pragma once

#include <string>

#include "charmodel/AssetLoader.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace charmodel {

// Builds a model object from a model file.
class ModelLoader {
public:
    // Reads the model file at modelPath through loader (textures it names are
    // resolved against the file's folder), builds the model under parent and
    // returns its root object: Model, RenderController, MotionAnimator,
    // LookAtController, PhysicsController, and one child per hit shape with an
    // engine 2D collider. Returns nullptr and logs why when the file is
    // missing, not JSON or not a valid model; nothing is built then.
    static engine::GameObject* Load(engine::Transform& parent, const std::string& modelPath,
                                    const AssetLoader& loader);
};

}  // namespace charmodel
