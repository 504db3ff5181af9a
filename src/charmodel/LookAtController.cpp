/*
 * Turns the look target's position into parameter values on each late update. The position is
 * clamped to -1..1, current_ eases towards it, and the bindings of each axis write their
 * parameters from it. Binding indices must be valid for the Model component found at that moment.
 */
#include "charmodel/LookAtController.h"

#include <cmath>

#include "charmodel/LookTarget.h"
#include "charmodel/Model.h"
#include "engine/core/Time.h"

namespace charmodel {

void LookAtController::Setup(LookAtSettings settings) {
    settings_ = std::move(settings);
    current_ = {0, 0};
}

void LookAtController::LateUpdate() { Update(engine::Time::deltaTime()); }

void LookAtController::Update(float dt) {
    Model* model = GetComponent<Model>();
    if (!model) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    engine::Vector2 wanted{0, 0};
    if (target && target->IsActive()) {
        const engine::Vector3 position = target->GetPosition();
        wanted = {engine::Mathf::Clamp(position.x, -1, 1), engine::Mathf::Clamp(position.y, -1, 1)};
        // A NaN let into current_ would stay there, since each step starts from the last.
        if (!std::isfinite(wanted.x) || !std::isfinite(wanted.y)) wanted = {0, 0};
    }
    // Exponential approach: the same path whatever the frame rate.
    const float follow = settings_.smoothTime > 0 ? 1 - std::exp(-dt / settings_.smoothTime) : 1;
    current_ += (wanted - current_) * follow;
    Write(*model, settings_.x, current_.x);
    Write(*model, settings_.y, current_.y);
}

void LookAtController::Write(Model& model, const std::vector<LookAtSettings::Binding>& bindings, float amount) const {
    for (const LookAtSettings::Binding& binding : bindings) {
        ModelParameter& parameter = model.parameters()[binding.parameter];
        // Starts from the default, not the present value, so repeated calls do not add up.
        parameter.value = engine::Mathf::Clamp(parameter.defaultValue + amount * binding.factor, parameter.minimumValue,
                                               parameter.maximumValue);
    }
}

}  // namespace charmodel
