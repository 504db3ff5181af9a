#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Engine;
class RenderTexture;
class Transform;
}  // namespace engine

namespace app {

class Live2dController;

// The on-screen character: the controller with the model under it, the camera that renders
// the model into a texture, the full-canvas image that shows that texture (ModelRect), and a
// speech bubble for the controller until a design's character widget brings its own.
// The component keeps the render texture alive as long as the camera that draws into it.
class CharacterModelView : public engine::Component {
public:
    static constexpr const char* ModelFile = "character/model.json";
    static constexpr const char* TablesFolder = "character/tables";
    static constexpr const char* ActFile = "character/act.json";

    // Builds everything in the scene of windows; the character's layer goes just above the
    // character window, so the windows opened over it cover it. assets is the app's content
    // folder; whatever of it is missing is logged and left out.
    static Live2dController& Build(engine::Engine& engine, engine::Transform& windows, int layerIndex,
                                   const std::filesystem::path& assets);

    ~CharacterModelView() override;

private:
    std::unique_ptr<engine::RenderTexture> texture_;
};

}  // namespace app
