#pragma once

#include <memory>

namespace engine {
class Scene;
class Texture2D;
}  // namespace engine

namespace app {

// Fills a scene with the demo window on a portrait canvas (720 x 1560 units,
// scaled to the screen). Objects are named after the fields that refer to
// them: RootCanvas, DemoWindow, Logo, HelloText, BtnHello, EventSystem.
class DemoScene {
public:
    static void Build(engine::Scene& scene);
    // The logo: a soft disc drawn in code, so the demo needs no asset files.
    static std::shared_ptr<engine::Texture2D> MakeLogoTexture(int size);
};

}  // namespace app
