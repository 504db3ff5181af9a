#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// What the app hands the advertising SDK when it initialises it.
struct AdsSdkConfig {
    std::string appId;
    std::string appName;
    bool useMediation = true;
    bool debug = false;
    int themeStatus = 0;
    bool supportMultiProcess = false;
    bool canReadPhoneState = true;
    bool canWriteExternalStorage = true;
    bool canReadWifiState = true;
    bool canUseLocation = false;
    bool canUseAndroidId = true;
    // Mediation privacy.
    bool limitPersonalAds = false;
    bool programmaticRecommend = true;
};

// One splash ad asked of the SDK.
struct SplashAdRequest {
    std::string codeId;
    // Express-view size in density-independent units.
    int expressViewWidth = 0;
    int expressViewHeight = 0;
    // Image size in pixels.
    int imageWidth = 0;
    int imageHeight = 0;
    std::string mediationSlot;
};

// The SDK's answers while a splash ad loads and renders.
class SplashAd;
class SplashLoadCallbacks {
public:
    virtual ~SplashLoadCallbacks() = default;
    virtual void OnSplashLoadFail(int code, const std::string& message) = 0;
    virtual void OnSplashLoadSuccess() = 0;
    virtual void OnSplashRenderSuccess(const std::shared_ptr<SplashAd>& ad) = 0;
    virtual void OnSplashRenderFail(int code, const std::string& message) = 0;
};

// The SDK's answers while a splash ad is up; type is the SDK's own kind of event.
class SplashInteractionCallbacks {
public:
    virtual ~SplashInteractionCallbacks() = default;
    virtual void OnAdClicked(int type) = 0;
    virtual void OnAdDidShow(int type) = 0;
    virtual void OnAdWillShow(int type) = 0;
    virtual void OnAdClose(int type) = 0;
};

// Download events of an advertised app.
class AppDownloadCallbacks {
public:
    virtual ~AppDownloadCallbacks() = default;
    virtual void OnIdle() = 0;
    virtual void OnDownloadActive() = 0;
    virtual void OnDownloadPaused() = 0;
    virtual void OnDownloadFailed() = 0;
    virtual void OnDownloadFinished() = 0;
    virtual void OnInstalled() = 0;
};

// A splash ad that has loaded and rendered. The SDK keeps the listeners given to it
// until the ad is disposed.
class SplashAd {
public:
    virtual ~SplashAd() = default;
    virtual void SetSplashInteractionListener(std::shared_ptr<SplashInteractionCallbacks> listener,
                                              bool callbackOnMainThread) = 0;
    virtual void SetDownloadListener(std::shared_ptr<AppDownloadCallbacks> listener,
                                     bool callbackOnMainThread) = 0;
    virtual void ShowSplashAd() = 0;
    // Takes the ad off the screen if it is up; no callback follows.
    virtual void Dispose() = 0;
};

// Loads ads; a load goes on after the loader itself is released.
class AdNative {
public:
    virtual ~AdNative() = default;
    virtual void LoadSplashAd(const SplashAdRequest& request, std::shared_ptr<SplashLoadCallbacks> listener,
                              int timeoutMilliseconds, bool callbackOnMainThread) = 0;
};

// The advertising SDK as the app needs it: initialise, start, make loaders. Wherever the
// app passes callbackOnMainThread true, the SDK calls back on the engine's main thread; a
// wrapper of an SDK that calls from threads of its own posts each call to the main thread.
class AdsSdk {
public:
    using StartCallback = std::function<void(bool success, const std::string& message)>;

    virtual ~AdsSdk() = default;

    virtual void Init(const AdsSdkConfig& config) = 0;
    virtual void Start(StartCallback onStarted, bool callbackOnMainThread) = 0;
    virtual std::shared_ptr<AdNative> CreateAdNative() = 0;

    // The one the app uses; not owned, null unsets it.
    static void SetCurrent(AdsSdk* sdk) { current_ = sdk; }
    // Null when none is set.
    static AdsSdk* Current() { return current_; }

private:
    static inline AdsSdk* current_ = nullptr;
};

}  // namespace platform
