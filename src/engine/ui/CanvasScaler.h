#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scales a canvas designed for a reference resolution to the screen, matching its
// width (0), its height (1) or a blend in between (on a log scale, so halving one
// side and doubling the other cancel out at 0.5).
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{720, 1560};
    float matchWidthOrHeight = 0;

    float ScaleFactorFor(Vector2 screenPixels) const;
};

}  // namespace engine
