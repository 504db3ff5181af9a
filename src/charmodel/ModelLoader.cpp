#include "charmodel/ModelLoader.h"

namespace charmodel {
engine::GameObject* ModelLoader::Load(engine::Transform& parent, const std::string& modelPath,
                                      const AssetLoader& loader) {
    (void)parent;
    (void)modelPath;
    (void)loader;
    return nullptr;
}
}  // namespace charmodel
