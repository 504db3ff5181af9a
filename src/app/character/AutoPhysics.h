#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace charmodel {
class PhysicsController;
}  // namespace charmodel

namespace app {

// Swings the model's physics wind back and forth so hair and clothes never come to rest.
// The horizontal wind turns near either end of WindXRange; the vertical wind follows it
// towards the falling or rising target of WindYRange.
class AutoPhysics : public engine::Component {
public:
    engine::Ref<charmodel::PhysicsController> ctrl;
    // Low and high turning points of the horizontal wind.
    engine::Vector2 WindXRange{-1, 1};
    // Vertical wind target while falling (x) and while rising (y).
    engine::Vector2 WindYRange{0.5f, 0.5f};
    // Approach rates per second of the horizontal (x) and vertical (y) wind.
    engine::Vector2 WindLerpSpeed{0.1f, 0.1f};

    void Start() override;
    void LateUpdate() override;

    // Within this of a turning point the wind turns back.
    static constexpr float TurnMargin = 0.05f;

private:
    bool isIncreased = false;
};

}  // namespace app
