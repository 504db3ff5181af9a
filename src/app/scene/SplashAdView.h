#pragma once

namespace engine {
class Transform;
}

namespace app {

class HouseAdScreen;
struct AppServices;

// The house ad's screen, "UISplashAd", brought over every window and the launch cover when
// an ad shows: the splash image "SplashImage" filling the screen and the skip button
// "BtnSkip" with its countdown "SkipText" in the top right. Hidden until then.
HouseAdScreen& BuildSplashAdView(engine::Transform& parent);

// The advertising start-up of the scene: the SDK the services carry, "Ads_CJS" with the ad
// settings, and the house ad's screen under parent when that is the SDK.
void BuildAdvertising(engine::Transform& parent, const AppServices& services);

}  // namespace app
