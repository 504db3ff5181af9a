#pragma once

#include <memory>

namespace engine {
class CanvasGroup;
class Texture2D;
class Transform;
}  // namespace engine

namespace app {

// The launch cover "MainCanvas", shown: a warm gradient with the logo and the app's name.
// It keeps presses from the windows below until start-up hides it.
engine::CanvasGroup& BuildLaunchCover(engine::Transform& parent);

// The logo: a soft disc drawn in code, so the cover needs no asset files.
std::shared_ptr<engine::Texture2D> MakeLogoTexture(int size);

}  // namespace app
