#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/media/RectInt.h"

namespace engine {

class Camera;

// Clips its children to its rectangle, for drawing and for presses.
class RectMask2D : public Component {
public:
    // The clip on a target of the given height, in pixels (origin top-left).
    std::optional<RectInt> PixelClipRect(Camera* camera, int targetHeight);
};

}  // namespace engine
