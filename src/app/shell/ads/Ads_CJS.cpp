#include "app/shell/ads/Ads_CJS.h"

#include "engine/core/Log.h"

namespace app {

void Ads_CJS::InitAdSdk(bool loadSplashAd) {
    loadSplashAdForce = loadSplashAd;
    initState_ = AdsState::Initing;
    engine::Log::Info("Ads SDK start requested, splash ad: {}", loadSplashAdForce);
}

}  // namespace app
