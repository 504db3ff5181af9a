#include "app/shell/effects/BgEffectController.h"

#include "engine/core/GameObject.h"

namespace app {

void BgEffectController::PlayCongratulateEfc() { StartTask(CongratulateEfc()); }

engine::Task BgEffectController::CongratulateEfc() {
    engine::GameObject& effect = EfcCongratulate->gameObject();
    if (!effect.activeSelf()) effect.SetActive(true);
    co_await oneSec;
    // An earlier call may have switched it off already; that is harmless.
    EfcCongratulate->gameObject().SetActive(false);
}

}  // namespace app
