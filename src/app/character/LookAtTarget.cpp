/*
 * Turns the held pointer into a gaze target for the model, read afresh on every call.
 */
#include "app/character/LookAtTarget.h"

#include "app/character/Live2dController.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"

namespace app {

engine::Vector3 LookAtTarget::GetPosition() {
    engine::Camera* camera = Live2dController::Instance().RendererCam.Get();
    if (!camera || !engine::Input::GetMouseButton(0)) return engine::Vector3{};
    const engine::Vector2 pointer = engine::Input::mousePosition();
    const engine::Vector3 viewport = camera->ScreenToViewportPoint(engine::Vector3{pointer.x, pointer.y, 0});
    // The viewport's 0..1 range is stretched around its middle: 0.5 gives 0 and 0.75 gives 0.5.
    return engine::Vector3{2 * viewport.x - 1, 2 * viewport.y - 1, 0};
}

bool LookAtTarget::IsActive() { return true; }

}  // namespace app
