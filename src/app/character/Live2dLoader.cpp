/*
 * Brings a model file on screen in place of the current character. LoadModel reads the file
 * through BuiltinLoadAssetPath, adds wind physics to the result, hides and deactivates the old
 * model, then hands the new root to the controller and centres it. Nothing of the controller is
 * touched until the load has succeeded.
 */
#include "app/character/Live2dLoader.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "app/character/AutoPhysics.h"
#include "app/character/Live2dController.h"
#include "charmodel/ModelLoader.h"
#include "charmodel/PhysicsController.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Texture2D.h"

namespace app {

namespace {

// Both components are equal, so the vertical range has no width, just as the horizontal one set in
// LoadModel is 0 to 0.
constexpr engine::Vector2 LoadedWindY{0.5f, 0.5f};
constexpr engine::Vector2 LoadedWindSpeed{0.1f, 0.1f};

}  // namespace

void Live2dLoader::LoadModel(const std::string& path) {
    engine::GameObject* loaded = charmodel::ModelLoader::Load(transform(), path, &Live2dLoader::BuiltinLoadAssetPath);
    if (!loaded) return;

    auto& physics = loaded->AddComponent<AutoPhysics>();
    physics.ctrl = loaded->GetComponent<charmodel::PhysicsController>();
    physics.WindXRange = engine::Vector2{0, 0};
    physics.WindYRange = LoadedWindY;
    physics.WindLerpSpeed = LoadedWindSpeed;

    Live2dController& controller = Live2dController::Instance();
    controller.HidePos();
    // Must come before Live2dTrans is reassigned, since afterwards it names the new model and the
    // old one would stay active.
    if (controller.Live2dTrans) controller.Live2dTrans->gameObject().SetActive(false);

    loaded->transform().SetParent(&controller.transform(), true);
    controller.Live2dTrans = &loaded->transform();
    // Reads the model from Live2dTrans, so it has to follow the assignment above.
    controller.TakeModelFromLive2dTrans();

    // A design's character widget, once the design bar has one, would re-aim its drag here.
    controller.MoveToCenter();
}

charmodel::Asset Live2dLoader::BuiltinLoadAssetPath(charmodel::AssetType assetType, const std::string& absolutePath) {
    switch (assetType) {
        case charmodel::AssetType::Bytes:
            if (auto bytes = engine::ReadFileBytes(absolutePath)) return std::move(*bytes);
            return std::monostate{};
        case charmodel::AssetType::Text: {
            // Binary mode keeps line endings as stored; an empty file yields an empty string, not
            // the "none" result.
            std::ifstream in(absolutePath, std::ios::binary);
            if (!in) return std::monostate{};
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        case charmodel::AssetType::Texture: {
            const auto bytes = engine::ReadFileBytes(absolutePath);
            if (!bytes) return std::monostate{};
            // The 1 by 1 size is a placeholder that LoadImage replaces with the decoded image's
            // size.
            auto texture = std::make_shared<engine::Texture2D>(1, 1);
            if (!texture->LoadImage(*bytes)) return std::monostate{};
            return texture;
        }
    }
    return std::monostate{};
}

}  // namespace app
