#pragma once

#include <string>

#include "app/shell/SingletonMono.h"
#include "charmodel/AssetLoader.h"

namespace app {

// Loads a character model from a model file and puts it in place of the controller's model.
// The controller's parameter, renderer and motion lookups follow the loaded model.
class Live2dLoader : public SingletonMono<Live2dLoader> {
public:
    // A path that yields no model changes nothing.
    void LoadModel(const std::string& path);

    // The loader the runtime reads the model's files through: a file's bytes, its text, or its
    // image decoded into a texture of the image's own size; none when it cannot.
    static charmodel::Asset BuiltinLoadAssetPath(charmodel::AssetType assetType, const std::string& absolutePath);
};

}  // namespace app
