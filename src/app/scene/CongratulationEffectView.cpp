/*
 * Builds a full-screen holder with the effect controller and, below it, the particle burst that
 * the controller refers to.
 */
#include "app/scene/CongratulationEffectView.h"

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/effects/BgEffectController.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"

namespace app {

BgEffectController& BuildCongratulationEffect(engine::Transform& parent) {
    engine::GameObject& holder = ViewBuilder::Object(parent, "BgEffectController");
    ViewBuilder::Stretch(holder);
    auto& controller = holder.AddComponent<BgEffectController>();

    engine::GameObject& burst = ViewBuilder::Object(holder.transform(), "EfcCongratulate");
    ViewBuilder::Stretch(burst);
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    particles.SetColor(Theme::Warning);
    // The burst covers the whole screen, so it must not catch presses meant for the windows.
    particles.raycastTarget = false;
    // Only the burst is switched off; the controller's own object stays active.
    burst.SetActive(false);
    controller.EfcCongratulate = &particles;
    return controller;
}

}  // namespace app
