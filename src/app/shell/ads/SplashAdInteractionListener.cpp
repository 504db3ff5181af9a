/*
 * Turns events of the splash ad on screen into changes of the launch cover. A click and a close
 * both call UIManager::ShowMain, so a click followed by a close calls it twice. Only the close
 * releases the ad held by SplashAdMan.
 */
#include "app/shell/ads/SplashAdInteractionListener.h"

#include "app/shell/UIManager.h"
#include "app/shell/ads/SplashAdMan.h"
#include "engine/core/Log.h"

namespace app {

// The ad itself stays until the SDK closes it.
void SplashAdInteractionListener::OnAdClicked(int type) {
    engine::Log::Info("splash Ad OnAdClicked type {}", type);
    UIManager::Instance().ShowMain();
}

void SplashAdInteractionListener::OnAdDidShow(int type) {
    engine::Log::Info("splash Ad OnAdDidShow {}", type);
}

void SplashAdInteractionListener::OnAdWillShow(int type) {
    engine::Log::Info("splash Ad OnAdWillShow {}", type);
}

void SplashAdInteractionListener::OnAdClose(int type) {
    engine::Log::Info("OnAdClose tpye = {}", type);
    SplashAdMan::DisposeSplashAd();
    UIManager::Instance().ShowMain();
}

}  // namespace app
