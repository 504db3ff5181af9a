#pragma once

#include "platform/AdsSdk.h"

namespace app {

// The app's answer to the splash ad on screen: a click or a close uncovers home.
class SplashAdInteractionListener : public platform::SplashInteractionCallbacks {
public:
    void OnAdClicked(int type) override;
    void OnAdDidShow(int type) override;
    void OnAdWillShow(int type) override;
    void OnAdClose(int type) override;
};

}  // namespace app
