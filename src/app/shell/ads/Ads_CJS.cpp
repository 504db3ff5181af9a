#include "app/shell/ads/Ads_CJS.h"

#include "app/shell/UIManager.h"
#include "engine/core/Log.h"

namespace app {

void Ads_CJS::InitAdSdk(bool loadSplashAd) {
    ++initRequests_;
    lastLoadSplashAd_ = loadSplashAd;
    engine::Log::Error("sdk初始化结束：failed,message: {0}", "no advertising SDK in this build");
    UIManager::Instance().ShowMain();
}

}  // namespace app
