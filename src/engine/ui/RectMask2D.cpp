/*
 * Turns the rectangle into a whole-pixel clip box on the target. A rotated rectangle gets the
 * upright box around its four corners, and an object without a rectangle gives no clip at all.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

std::optional<RectInt> RectMask2D::PixelClipRect(Camera* camera, int targetHeight) {
    RectTransform* rect = RectOf(*this);
    if (!rect) return std::nullopt;
    const PixelFrame frame = PixelFrameOf(*rect, camera, targetHeight);
    // The frame holds three corners; the fourth follows because the shape is a parallelogram.
    const Vector2 topRight{frame.topLeft.x + frame.bottomRight.x - frame.bottomLeft.x,
                           frame.topLeft.y + frame.bottomRight.y - frame.bottomLeft.y};
    float left = frame.bottomLeft.x, right = left, top = frame.bottomLeft.y, bottom = top;
    for (Vector2 corner : {frame.bottomRight, frame.topLeft, topRight}) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    // Edges are rounded, not the size, so neighbours sharing an edge meet without a gap: 10.4 to
    // 20.6 becomes x 10, width 11.
    return RectInt{x, y, static_cast<int>(std::lround(right)) - x, static_cast<int>(std::lround(bottom)) - y};
}

}  // namespace engine
