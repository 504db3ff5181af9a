#pragma once

#include <vector>

#include "charmodel/DrawableRenderer.h"
#include "engine/core/Component.h"
#include "engine/render/Vertex.h"

namespace engine {
class Camera;
class RenderBackend;
}  // namespace engine

namespace charmodel {

class Model;

// Draws the model of its object with one renderer per drawable.
class RenderController : public engine::Component {
public:
    // Index = drawable index. Sized by the loader; vertex buffers follow on the first Draw.
    std::vector<DrawableRenderer>& renderers() { return renderers_; }
    const std::vector<DrawableRenderer>& renderers() const { return renderers_; }

    // Evaluates the model and draws it in draw order into the current target
    // of backend, through camera (world units to target pixels).
    void Draw(engine::RenderBackend& backend, const engine::Camera& camera);

private:
    void PrepareBuffers(const Model& model);

    std::vector<DrawableRenderer> renderers_;
    std::vector<std::vector<engine::Vertex>> vertices_;  // per drawable, reused every frame
};

}  // namespace charmodel
