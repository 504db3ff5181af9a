#pragma once

#include "engine/core/Math.h"
#include "engine/media/RectInt.h"

namespace engine {

// Fits a frame of fixed aspect (width / height) into a window, centred, with
// bars on the two sides that are too long. Sizes come in two units: the
// drawable in pixels and the window in screen points; on HiDPI screens a point
// is several pixels, and the frame is sized in pixels so it shows 1:1.
class Letterbox {
public:
    Letterbox() = default;
    Letterbox(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight, float aspect);

    // Where the frame lands, in drawable pixels; at least 1x1.
    RectInt viewport() const { return viewport_; }
    // Drawable pixels per window point on each axis (2 on a 2x screen).
    Vector2 pixelsPerPoint() const { return pixelsPerPoint_; }
    // A window point (origin top-left) as a frame pixel (origin bottom-left).
    Vector2 FrameFromWindowPoint(Vector2 point) const;

private:
    RectInt viewport_{0, 0, 1, 1};
    Vector2 pixelsPerPoint_{1, 1};
};

} // namespace engine
