#pragma once

#include "engine/core/Math.h"

namespace engine {

// The accelerometer of a desktop: the arrow keys tilt a phone that otherwise lies flat,
// face up (gravity along -z, in units of g).
class ArrowTilt {
public:
    // How far one arrow tilts, in g.
    static constexpr float Tilt = 0.5f;

    static Vector3 Acceleration(bool left, bool right, bool up, bool down) {
        const float x = (right ? Tilt : 0.0f) - (left ? Tilt : 0.0f);
        const float y = (up ? Tilt : 0.0f) - (down ? Tilt : 0.0f);
        return {x, y, -1.0f};
    }
};

}  // namespace engine
