#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace app {

// Tilts the character with the phone: drives the chosen model parameters from the
// accelerometer and shifts its own object up and down with the tilt, while it is live.
class UIWidget_RotationByInputAcc : public engine::Component {
public:
    // Parameter value per unit of tilt.
    float Factor = 30;
    // Vertical shift per unit of tilt.
    float MoveFactor = 40;
    // Approach rate per second of the shift.
    float SmoothValue = 4;
    // Kept as the editor lays it out; nothing reads it.
    std::vector<std::int32_t> YIndexs;
    // Model parameter indices driven by the tilt.
    std::vector<std::int32_t> XIndexs;
    // Offset added to the tilt.
    float valueRamp = 0;

    bool IsInteracted() const { return isInteracted_; }
    // Switched by the home design windows when a design with this widget shows or hides.
    void SetInteract(bool active);

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 originPos;
    bool isInteracted_ = false;
};

}  // namespace app
