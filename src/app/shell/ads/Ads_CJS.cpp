#include "app/shell/ads/Ads_CJS.h"

#include "engine/core/Log.h"

namespace app {

void Ads_CJS::InitAdSdk(bool loadSplashAd) {
    loadSplashAdForce = loadSplashAd;
    engine::Log::Info("Ads_CJS.InitAdSdk({}): no advertising SDK is wired yet", loadSplashAd);
}

}  // namespace app
