#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "charmodel/AssetLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace charmodel::test {

// Model files and textures kept in memory, recording what the runtime asks for.
class MemoryAssets {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> textures;
    std::vector<std::string> requested;

    AssetLoader Loader();
    // A plain texture of one colour.
    void AddTexture(const std::string& path, engine::Color32 color, int width = 4, int height = 4);
};

// A small model: a translate "Mover" (Move 0..1 shifts x by 2), a rotate "Turner" under it (Turn −90..90
// degrees about the origin), an opacity "Switch" (Show 0/1); drawables "Body" (unit quad on Mover),
// "Arm" (quad from x 1 to 2 on Turner), "Hat" (on Switch); one physics chain, look-at, motions and a hit box.
nlohmann::json SmallModel();

// The model's folder in MemoryAssets.
inline constexpr const char* ModelFolder = "/models/small";
inline constexpr const char* ModelPath = "/models/small/small.model.json";

// An engine with a root for models, and the small model's assets.
class ModelScene {
public:
    ModelScene();

    engine::Engine& engine() { return engine_; }
    engine::Transform& modelsRoot() { return modelsRoot_->transform(); }

    // Stores the description as the model file and loads it.
    engine::GameObject* Load(const nlohmann::json& description);

    MemoryAssets assets;

private:
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::GameObject* modelsRoot_;
};

}  // namespace charmodel::test
