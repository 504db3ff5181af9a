/*
 * Brings the advertising SDK up and decides what happens to the launch cover. InitAdSdk records
 * the request and starts the SDK, whose answer arrives in OnSdkStarted. On success that hands over
 * to SplashAdMan, which calls back into GuardCover as it requests the ad; on failure the cover is
 * hidden at once.
 */
#include "app/shell/ads/Ads_CJS.h"

#include "app/shell/UIManager.h"
#include "app/shell/ads/SplashAdMan.h"
#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/AdsSdk.h"

namespace app {

namespace {

engine::Task HideCoverAfter(double seconds) {
    co_await engine::Wait::Seconds(seconds);
    UIManager& ui = UIManager::Instance();
    // The ad's own callbacks may have hidden the cover during the wait; then there is nothing to
    // do or log.
    if (ui.MainCanvas->alpha < 1) co_return;
    engine::Log::Info("splash ad still covering home after {} s: cover hidden", seconds);
    ui.ShowMain();
}

}  // namespace

void Ads_CJS::InitAdSdk(bool loadSplashAd) {
    initState_ = AdsState::Initing;
    // Stored before Start because OnSdkStarted reads it to decide whether a splash ad follows.
    loadSplashAdForce = loadSplashAd;
    platform::AdsSdk* sdk = platform::AdsSdk::Current();
    // A build without ads starts nothing; it fails like an SDK that cannot start.
    if (!sdk) {
        OnSdkStarted(false, "no advertising SDK is set");
        return;
    }
    sdk->Init(SdkConfig());
    // The SDK may answer after this component is gone, so the callback holds a reference it can
    // test instead of a bare this.
    engine::Ref<Ads_CJS> self(this);
    sdk->Start(
        [self](bool success, const std::string& message) {
            if (self) self->OnSdkStarted(success, message);
        },
        true);
}

platform::AdsSdkConfig Ads_CJS::SdkConfig() const {
    platform::AdsSdkConfig config;
    config.appId = AppId;
    config.appName = AppName;
    config.useMediation = true;
    config.debug = false;
    config.themeStatus = 0;
    config.supportMultiProcess = false;
    config.canReadPhoneState = true;
    config.canWriteExternalStorage = true;
    config.canReadWifiState = true;
    config.canUseLocation = false;
    config.canUseAndroidId = true;
    config.limitPersonalAds = false;
    config.programmaticRecommend = true;
    return config;
}

void Ads_CJS::GuardCover() {
    // Only one countdown runs at a time: a second request 3 s after the first moves the hiding
    // from 5 s to 8 s, so the older countdown cannot uncover home under the newer ad.
    if (coverGuard_ != 0) StopTask(coverGuard_);
    coverGuard_ = StartTask(HideCoverAfter(CoverGuardSeconds));
}

void Ads_CJS::OnSdkStarted(bool success, const std::string& message) {
    if (!success) {
        initState_ = AdsState::Failed;
        engine::Log::Error("sdk初始化结束：failed,message: {}", message);
        UIManager::Instance().ShowMain();
        return;
    }
    initState_ = AdsState::Inited;
    if (loadSplashAdForce) {
        SplashAdMan::LoadAndShowSplashAd();
        // One request gives one ad: a further success report would not load another.
        loadSplashAdForce = false;
    }
}

}  // namespace app
