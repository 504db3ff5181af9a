/*
 * Finds the largest centred rectangle of the wanted aspect inside the drawable, and maps window
 * points into it.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight, float aspect)
{
    // Keeps the divisions below away from zero when a size is reported as 0.
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    int width = drawableWidth;
    int height = drawableHeight;
    // At aspect 1.5 a 1000x400 drawable is too wide (2.5), so the width becomes 400 * 1.5 = 600
    // with bars of 200 on each side.
    if (static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight) > aspect) {
        width = std::clamp(static_cast<int>(std::lround(drawableHeight * aspect)), 1, drawableWidth);
    } else {
        height = std::clamp(static_cast<int>(std::lround(drawableWidth / aspect)), 1, drawableHeight);
    }
    viewport_ = {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
    pixelsPerPoint_ = {windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f,
                       windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f};
}

Vector2 Letterbox::FrameFromWindowPoint(Vector2 point) const
{
    const float x = point.x * pixelsPerPoint_.x - static_cast<float>(viewport_.x);
    const float y = point.y * pixelsPerPoint_.y - static_cast<float>(viewport_.y);
    // Points over the bars are not clamped, so they give coordinates below 0 or beyond the frame.
    return {x, static_cast<float>(viewport_.height) - y};
}

} // namespace engine
