/*
 * While switched on, feeds the sideways acceleration to the model's parameters and eases the
 * widget's height around the resting place that Start records. Switching off leaves both as they
 * last were.
 */
#include "app/character/UIWidget_RotationByInputAcc.h"

#include "app/character/Live2dController.h"
#include "charmodel/ModelParameter.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace app {

void UIWidget_RotationByInputAcc::SetInteract(bool active) { isInteracted_ = active; }

void UIWidget_RotationByInputAcc::Start() { originPos = transform().localPosition; }

void UIWidget_RotationByInputAcc::LateUpdate() {
    if (!isInteracted_) return;
    const float tilt = engine::Input::acceleration().x + valueRamp;
    Live2dController& controller = Live2dController::Instance();
    for (const std::int32_t index : XIndexs) controller.UpdateParam(index, tilt * Factor, charmodel::BlendMode::Override);

    // Clamping stops a long frame from overshooting: rate 4 over 0.5 s gives 2, cut to 1, which
    // lands on the target.
    const float t = engine::Mathf::Clamp01(SmoothValue * engine::Time::deltaTime());
    engine::Vector3& position = transform().localPosition;
    const engine::Vector3 target{originPos.x, originPos.y + tilt * MoveFactor, originPos.z};
    position = position + (target - position) * t;
}

}  // namespace app
