#pragma once

#include "charmodel/LookAtSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace charmodel {

class LookTarget;
class Model;

// Maps the look target onto the model's angle parameters, smoothly.
class LookAtController : public engine::Component {
public:
    // Asked every update; null or inactive: back to the centre.
    LookTarget* target = nullptr;

    void Setup(LookAtSettings settings);
    const LookAtSettings& settings() const { return settings_; }

    void LateUpdate() override;
    // Steps by dt seconds (LateUpdate steps by the frame's); the component's Update stays.
    using engine::Component::Update;
    void Update(float dt);
    // The smoothed target, -1..1 per axis.
    engine::Vector2 current() const { return current_; }

private:
    void Write(Model& model, const std::vector<LookAtSettings::Binding>& bindings, float amount) const;

    LookAtSettings settings_;
    engine::Vector2 current_{0, 0};
};

}  // namespace charmodel
