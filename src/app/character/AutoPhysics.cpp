/*
 * Eases the controller's wind towards one end of its ranges and swaps the end each time the
 * horizontal wind comes near it.
 */
#include "app/character/AutoPhysics.h"

#include "charmodel/PhysicsController.h"
#include "engine/core/Time.h"

namespace app {

void AutoPhysics::Start() { isIncreased = true; }

void AutoPhysics::LateUpdate() {
    if (!ctrl) return;
    const engine::Vector2 wind = ctrl->wind;
    // The easing slows as it nears its target, so the turn comes early: with the default range,
    // above 0.95 or below -0.95.
    if (isIncreased && wind.x > WindXRange.y - TurnMargin)
        isIncreased = false;
    else if (wind.x < WindXRange.x + TurnMargin)
        isIncreased = true;

    const engine::Vector2 target = isIncreased ? engine::Vector2{WindXRange.y, WindYRange.y}
                                               : engine::Vector2{WindXRange.x, WindYRange.x};
    const float dt = engine::Time::deltaTime();
    // Clamped so that a long frame lands on the target instead of overshooting it.
    const float tx = engine::Mathf::Clamp01(dt * WindLerpSpeed.x);
    const float ty = engine::Mathf::Clamp01(dt * WindLerpSpeed.y);
    ctrl->wind = engine::Vector2{wind.x + (target.x - wind.x) * tx, wind.y + (target.y - wind.y) * ty};
}

}  // namespace app
