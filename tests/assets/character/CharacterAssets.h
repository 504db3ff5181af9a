#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace charmodel {
class Model;
class MotionAnimator;
class RenderController;
}  // namespace charmodel

namespace tobrin::assets {

inline const std::filesystem::path CharacterDir = std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets/character";
inline const std::filesystem::path TablesDir = CharacterDir / "tables";
inline const std::filesystem::path VoicesDir = std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets/voices";

nlohmann::json ReadJson(const std::filesystem::path& file);

// The committed character model loaded with the app's asset loader under a scene root.
class LoadedCharacter {
public:
    LoadedCharacter();

    engine::Engine& engine() { return engine_; }
    engine::Transform& modelsRoot() { return modelsRoot_->transform(); }
    // Null when the model file was refused.
    engine::GameObject* root() { return root_; }
    charmodel::Model& model();
    charmodel::MotionAnimator& animator();
    charmodel::RenderController& renderer();

    // Every parameter back to its default.
    void ResetParameters();
    // Writes a parameter by id (the test fails on an unknown id) and evaluates the model.
    void Set(const std::string& parameter, float value);
    float Get(const std::string& parameter);
    // The evaluated opacity of a drawable by id.
    float Opacity(const std::string& drawable);
    // The evaluated bounds of a drawable by id, in model units.
    engine::Rect Bounds(const std::string& drawable);
    // The evaluated bounds of every drawable that shows.
    engine::Rect VisibleBounds();

private:
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::GameObject* modelsRoot_;
    engine::GameObject* root_;
};

}  // namespace tobrin::assets
