#pragma once

namespace engine {
class Transform;
}

namespace app {

class HouseAdScreen;

// The house ad's screen, "UISplashAd", above every window and the launch cover: the
// splash image "SplashImage" filling the screen and the skip button "BtnSkip" with its
// countdown "SkipText" in the top right. Hidden until an ad is shown.
HouseAdScreen& BuildSplashAdView(engine::Transform& parent);

}  // namespace app
