#pragma once

#include "charmodel/LookTarget.h"
#include "engine/core/Component.h"

namespace app {

// The look-at target of the model: the finger while it is down, the centre otherwise.
class LookAtTarget : public engine::Component, public charmodel::LookTarget {
public:
    // The first touch in the viewport of the controller's RendererCam, mapped to -1..1
    // per axis; the zero vector while nothing touches the screen.
    engine::Vector3 GetPosition() override;
    bool IsActive() override;
};

}  // namespace app
