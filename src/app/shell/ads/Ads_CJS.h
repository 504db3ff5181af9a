#pragma once

#include <cstdint>
#include <string>

#include "app/shell/SingletonMono.h"
#include "engine/tasks/TaskState.h"

namespace platform {
struct AdsSdkConfig;
}

namespace app {

enum class AdsState : std::int32_t { Initing = 0, Inited = 1, Failed = 2 };

// Starts the advertising SDK (platform::AdsSdk::Current()) and, when asked, a splash ad
// once it is up. Also keeps the launch cover from outliving a splash request that never
// ends: whatever the SDK does, the cover goes CoverGuardSeconds after the request.
class Ads_CJS : public SingletonMono<Ads_CJS> {
public:
    static constexpr double CoverGuardSeconds = 5;

    // The application's identifier and display name at the ad network; settings.
    std::string AppId;
    std::string AppName;

    AdsState InitState() const { return initState_; }

    // With loadSplashAd a splash ad follows once the SDK is up.
    void InitAdSdk(bool loadSplashAd);

    // The configuration InitAdSdk hands the SDK.
    platform::AdsSdkConfig SdkConfig() const;

    // (Re)starts the countdown after which the launch cover is hidden.
    void GuardCover();

private:
    void OnSdkStarted(bool success, const std::string& message);

    AdsState initState_ = AdsState::Initing;
    bool loadSplashAdForce = false;
    engine::TaskId coverGuard_{};
};

}  // namespace app
