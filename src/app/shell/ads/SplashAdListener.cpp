/*
 * Carries a splash request from loading to display. A successful load is only logged, since the ad
 * is shown from the render callback; a failed load drops any held ad and uncovers home.
 */
#include "app/shell/ads/SplashAdListener.h"

#include "app/shell/UIManager.h"
#include "app/shell/ads/SplashAdMan.h"
#include "engine/core/Log.h"

namespace app {

void SplashAdListener::OnSplashLoadFail(int code, const std::string& message) {
    engine::Log::Info("{}splash load OnSplashLoadFail:{}:{}", SplashAdMan::LogTag, code, message);
    SplashAdMan::DisposeSplashAd();
    UIManager::Instance().ShowMain();
}

void SplashAdListener::OnSplashLoadSuccess() { engine::Log::Info("OnSplashLoadSuccess"); }

void SplashAdListener::OnSplashRenderSuccess(const std::shared_ptr<platform::SplashAd>& ad) {
    engine::Log::Info("splash load OnRenderSuccess");
    // ShowSplashAd takes no argument and works on this shared field, so the ad must be stored
    // first.
    SplashAdMan::SplashAd = ad;
    SplashAdMan::ShowSplashAd();
}

// The cover is left to the guard Ads_CJS started with the request.
void SplashAdListener::OnSplashRenderFail(int, const std::string&) { engine::Log::Info("OnRenderFailed"); }

}  // namespace app
