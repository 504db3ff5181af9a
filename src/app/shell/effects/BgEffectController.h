#pragma once

#include "app/shell/SingletonMono.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

namespace app {

// Plays the background's effects.
class BgEffectController : public SingletonMono<BgEffectController> {
public:
    engine::Ref<engine::ParticleSystem> EfcCongratulate;

    // Shows the congratulation burst for a second.
    void PlayCongratulateEfc();

private:
    engine::Task CongratulateEfc();

    engine::Wait::Seconds oneSec{1};
};

}  // namespace app
