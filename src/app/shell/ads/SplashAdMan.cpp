/*
 * Owns the single splash ad slot and takes an ad through request, display and disposal.
 * LoadAndShowSplashAd only sends the request; SplashAdListener later stores the rendered ad in the
 * slot and calls ShowSplashAd. The interaction listener empties the slot when the ad closes.
 */
#include "app/shell/ads/SplashAdMan.h"

#include "app/shell/ads/Ads_CJS.h"
#include "app/shell/ads/AppDownloadListener.h"
#include "app/shell/ads/SplashAdInteractionListener.h"
#include "app/shell/ads/SplashAdListener.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "platform/AdsSdk.h"

namespace app {

namespace {

// Adding 0.5 before the cast rounds positive sizes to the nearest unit: 1079 pixels at density 3
// give 359.67, then 360.17, so 360.
int DensityIndependent(int pixels, float density) { return static_cast<int>(pixels / density + 0.5f); }

}  // namespace

void SplashAdMan::LoadAndShowSplashAd() {
    DisposeSplashAd();
    const platform::SplashAdRequest request =
        BuildRequest(engine::Screen::width(), engine::Screen::height(), DisplayDensity());
    // Whatever the SDK does with this request, home is uncovered in the end.
    Ads_CJS::Instance().GuardCover();
    platform::AdsSdk* sdk = platform::AdsSdk::Current();
    // With no SDK no callback will come, and the countdown started above is what hides the cover.
    if (!sdk) return;
    sdk->CreateAdNative()->LoadSplashAd(request, std::make_shared<SplashAdListener>(),
                                        LoadTimeoutMilliseconds, true);
}

void SplashAdMan::ShowSplashAd() {
    engine::Log::Info("SetSplashInteractionListener Invoke");
    // Both listeners are attached before the ad is shown, so its first events already reach them.
    SplashAd->SetSplashInteractionListener(std::make_shared<SplashAdInteractionListener>(), true);
    SplashAd->SetDownloadListener(std::make_shared<AppDownloadListener>(), true);
    SplashAd->ShowSplashAd();
}

void SplashAdMan::DisposeSplashAd() {
    if (!SplashAd) return;
    SplashAd->Dispose();
    SplashAd.reset();
}

platform::SplashAdRequest SplashAdMan::BuildRequest(int width, int height, float density) {
    platform::SplashAdRequest request;
    request.codeId = CodeId;
    request.expressViewWidth = DensityIndependent(width, density);
    request.expressViewHeight = DensityIndependent(height, density);
    // The image size stays in pixels, unlike the view size above.
    request.imageWidth = width;
    request.imageHeight = height;
    request.mediationSlot = {};
    return request;
}

// A 480 dpi screen gives 3 pixels per unit.
float SplashAdMan::DisplayDensity() { return engine::Screen::dpi() / BaselineDpi; }

}  // namespace app
