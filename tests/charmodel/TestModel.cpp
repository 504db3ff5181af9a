/*
 * Supplies the tests with a complete model that needs no files on disk. MemoryAssets answers the
 * loader's requests from maps of texts and textures, SmallModel builds the description, and
 * ModelScene ties them to an engine on a manual clock. Loading a description stores it as text
 * first and then goes through ModelLoader, so the parsing is exercised too. A test may edit the
 * JSON between SmallModel and Load.
 */
#include "TestModel.h"

#include "charmodel/ModelLoader.h"

namespace charmodel::test {

AssetLoader MemoryAssets::Loader() {
    // The returned function refers to this object, which therefore has to outlive it.
    return [this](AssetType type, const std::string& path) -> Asset {
        // Noted before the lookup, so requests that find nothing are recorded as well.
        requested.push_back(path);
        if (type == AssetType::Text) {
            const auto found = texts.find(path);
            if (found != texts.end()) return found->second;
        }
        if (type == AssetType::Texture) {
            const auto found = textures.find(path);
            if (found != textures.end()) return found->second;
        }
        // The empty alternative stands for an asset that is missing or of a type not kept here.
        return std::monostate{};
    };
}

void MemoryAssets::AddTexture(const std::string& path, engine::Color32 color, int width, int height) {
    auto texture = std::make_shared<engine::Texture2D>(width, height);
    texture->Fill(color);
    textures[path] = std::move(texture);
}

nlohmann::json SmallModel() {
    // Turner comes before its parent Mover, so loading can't rely on parents being listed first.
    // Wave has neither a loop nor a next state, while Nod leads back to Idle. No motion here
    // touches Free or Move, and Hair is written by the chain alone, which lets tests tell the
    // writers apart. Tests address drawables by position too, so their order matters.
    return nlohmann::json::parse(R"({
  "version": 1,
  "canvas": { "width": 4, "height": 4, "pixelsPerUnit": 16 },
  "parameters": [
    { "id": "Move", "min": 0, "max": 1, "default": 0 },
    { "id": "Turn", "min": -90, "max": 90, "default": 0 },
    { "id": "Show", "min": 0, "max": 1, "default": 1 },
    { "id": "LookX", "min": -30, "max": 30, "default": 0 },
    { "id": "LookY", "min": -20, "max": 20, "default": 0 },
    { "id": "Hair", "min": -45, "max": 45, "default": 0 },
    { "id": "Breath", "min": 0, "max": 1, "default": 0 },
    { "id": "Blink", "min": 0, "max": 1, "default": 1 },
    { "id": "Free", "min": 0, "max": 1, "default": 0.5 }
  ],
  "deformers": [
    { "id": "Turner", "type": "rotate", "parent": "Mover", "pivot": [0, 0],
      "keyedBy": [ { "param": "Turn", "keys": [-90, 90] } ], "forms": [ [-90], [90] ] },
    { "id": "Mover", "type": "translate",
      "keyedBy": [ { "param": "Move", "keys": [0, 1] } ], "forms": [ [0, 0], [2, 0] ] },
    { "id": "Switch", "type": "opacity",
      "keyedBy": [ { "param": "Show", "keys": [0, 1] } ], "forms": [ [0], [1] ] }
  ],
  "drawables": [
    { "id": "Body", "texture": "textures/white.png", "parent": "Mover", "drawOrder": 1, "quad": [-0.5, -0.5, 1, 1] },
    { "id": "Arm", "texture": "textures/white.png", "parent": "Turner", "drawOrder": 2, "quad": [1, -0.1, 1, 0.2] },
    { "id": "Hat", "texture": "textures/hat.png", "parent": "Switch", "drawOrder": 0, "color": "#FF000080",
      "quad": [-0.5, 0.5, 1, 0.5] }
  ],
  "physics": [
    { "id": "Tail", "points": [[0, 0], [0, -0.5], [0, -1]], "inputs": [ { "param": "Move", "type": "x", "weight": 2 } ],
      "outputs": [ { "param": "Hair", "segment": 0, "scale": 1 } ], "wind": 10, "damping": 3 }
  ],
  "lookAt": { "x": [ { "param": "LookX", "factor": 30 } ], "y": [ { "param": "LookY", "factor": 20 } ], "smoothTime": 0.1 },
  "motions": {
    "Idle": { "length": 2, "loop": true, "curves": [ { "param": "Breath", "keys": [[0, 0], [1, 1], [2, 0]] } ] },
    "Wave": { "length": 1, "curves": [ { "param": "Turn", "keys": [[0, 40], [1, 80]] },
                                       { "param": "Breath", "keys": [[0, 0.5], [1, 0.5]] } ] },
    "Nod": { "length": 1, "next": "Idle", "curves": [ { "param": "Blink", "keys": [[0, 0], [1, 0]] } ] }
  },
  "initialState": "Idle",
  "hitShapes": [ { "id": "BodyHit", "box": { "center": [0, 0], "size": [1, 1] } } ]
})");
}

// Relies on the order of the members: the engine needs the clock, and the root is created in the
// engine's scene.
ModelScene::ModelScene() : engine_(clock_), modelsRoot_(&engine_.scene().CreateGameObject("Models")) {
    // The description's texture paths are relative to the model's folder, so the keys join the
    // two. Both textures are white, which lets a tint show unchanged.
    assets.AddTexture(std::string(ModelFolder) + "/textures/white.png", {255, 255, 255, 255});
    assets.AddTexture(std::string(ModelFolder) + "/textures/hat.png", {255, 255, 255, 255});
}

engine::GameObject* ModelScene::Load(const nlohmann::json& description) {
    // Replaces the text of an earlier load under the same path; models already loaded stay under
    // the root.
    assets.texts[ModelPath] = description.dump();
    return ModelLoader::Load(modelsRoot(), ModelPath, assets.Loader());
}

}  // namespace charmodel::test
