#pragma once

#include <cstdint>

#include "app/shell/SingletonMono.h"

namespace app {

enum class AdsState : std::int32_t { Initing = 0, Inited = 1, Failed = 2 };

// Starts the advertising SDK. The SDK itself is not wired yet: a start is recorded
// and logged, and the state stays at Initing.
class Ads_CJS : public SingletonMono<Ads_CJS> {
public:
    AdsState InitState() const { return initState_; }

    // With loadSplashAd a splash ad follows once the SDK is up.
    void InitAdSdk(bool loadSplashAd);

private:
    AdsState initState_ = AdsState::Initing;
    bool loadSplashAdForce = false;
};

}  // namespace app
