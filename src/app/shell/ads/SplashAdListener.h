#pragma once

#include "platform/AdsSdk.h"

namespace app {

// The app's answer to a splash ad loading: the ad is shown once it has rendered, and
// the launch cover goes when it fails to load.
class SplashAdListener : public platform::SplashLoadCallbacks {
public:
    void OnSplashLoadFail(int code, const std::string& message) override;
    void OnSplashLoadSuccess() override;
    void OnSplashRenderSuccess(const std::shared_ptr<platform::SplashAd>& ad) override;
    void OnSplashRenderFail(int code, const std::string& message) override;
};

}  // namespace app
