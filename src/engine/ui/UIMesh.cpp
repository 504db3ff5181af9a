/*
 * Builds the vertices and indices of a graphic as plain quads, 9-slices and partial fills. Shapes
 * are laid out in fractions of the frame, and PixelFrame::Map turns each point into target pixels
 * when its vertex is stored. Straight fills and 9-slice cells end in AddQuad, radial fills in
 * AddRadial. Each shape appends to what the mesh holds and offsets its indices by the vertex count
 * at that moment, so shapes can be combined until Clear.
 */
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

// Starts at the bottom-left corner and adds u of the bottom edge and v of the left edge. With
// corners (10, 50), (30, 50) and (10, 10), Map(0.5, 0.25) gives x = 10 + 0.5 * 20 = 20 and y = 50
// - 0.25 * 40 = 40.
Vector2 PixelFrame::Map(float u, float v) const {
    return Vector2{bottomLeft.x + u * (bottomRight.x - bottomLeft.x) + v * (topLeft.x - bottomLeft.x),
                   bottomLeft.y + u * (bottomRight.y - bottomLeft.y) + v * (topLeft.y - bottomLeft.y)};
}

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
}

// v runs up while texture rows run down, hence 1 - v. uvRect spans the whole frame, so a quad over
// part of the frame shows the matching part of the texture.
void UIMesh::AddVertex(const PixelFrame& frame, Rect uvRect, float u, float v, Color color) {
    vertices.push_back(Vertex{frame.Map(u, v),
                              Vector2{uvRect.x + u * uvRect.width, uvRect.y + (1.0f - v) * uvRect.height},
                              color});
}

void UIMesh::AddQuad(const PixelFrame& frame, Rect area, Rect uvRect, Color color) {
    if (area.width <= 0 || area.height <= 0) return;
    const int first = static_cast<int>(vertices.size());
    const float u0 = area.x, v0 = area.y, u1 = area.x + area.width, v1 = area.y + area.height;
    AddVertex(frame, uvRect, u0, v1, color);
    AddVertex(frame, uvRect, u1, v1, color);
    AddVertex(frame, uvRect, u1, v0, color);
    AddVertex(frame, uvRect, u0, v0, color);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
}

void UIMesh::AddSliced(const PixelFrame& frame, Rect uvRect, float left, float bottom, float right, float top,
                       float uvLeft, float uvBottom, float uvRight, float uvTop, Color color) {
    // Borders wider than the rectangle shrink together, as a 9-slice does.
    if (left + right > 1.0f) {
        // Borders of 1.5 and 0.5 give a scale of 0.5 and become 0.75 and 0.25; the middle column
        // then has no width and is skipped below.
        const float scale = 1.0f / (left + right);
        left *= scale;
        right *= scale;
    }
    if (bottom + top > 1.0f) {
        const float scale = 1.0f / (bottom + top);
        bottom *= scale;
        top *= scale;
    }
    const std::array<float, 4> xs{0, left, 1 - right, 1};
    const std::array<float, 4> ys{0, bottom, 1 - top, 1};
    const std::array<float, 4> us{0, uvLeft, 1 - uvRight, 1};
    const std::array<float, 4> vs{0, uvBottom, 1 - uvTop, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect area{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            if (area.width <= 0 || area.height <= 0) continue;
            // The cell's own texture coordinates, inside the sprite's.
            const float cu0 = us[column], cu1 = us[column + 1];
            const float cv0 = vs[row], cv1 = vs[row + 1];
            // cv1 is the cell's upper edge measured from the bottom, so it gives the top of the
            // texture cell: with uvTop = 0.25 the top row starts at uvRect.y and covers a quarter
            // of its height.
            const Rect cellUv{uvRect.x + cu0 * uvRect.width, uvRect.y + (1 - cv1) * uvRect.height,
                              (cu1 - cu0) * uvRect.width, (cv1 - cv0) * uvRect.height};
            const PixelFrame cell{frame.Map(area.x, area.y), frame.Map(area.x + area.width, area.y),
                                  frame.Map(area.x, area.y + area.height)};
            AddQuad(cell, Rect{0, 0, 1, 1}, cellUv, color);
        }
    }
}

void UIMesh::AddFilled(const PixelFrame& frame, Rect uvRect, FillMethod method, FillOrigin origin,
                       bool clockwise, float amount, Color color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (method) {
    case FillMethod::Horizontal: {
        const float from = origin == FillOrigin::Right ? 1 - amount : 0;
        AddQuad(frame, Rect{from, 0, amount, 1}, uvRect, color);
        break;
    }
    case FillMethod::Vertical: {
        const float from = origin == FillOrigin::Top ? 1 - amount : 0;
        AddQuad(frame, Rect{0, from, 1, amount}, uvRect, color);
        break;
    }
    case FillMethod::Radial360:
        AddRadial(frame, uvRect, origin, clockwise, amount, color);
        break;
    }
}

namespace {

// Where a ray from the centre of the unit square at `degrees` leaves it.
std::pair<float, float> EdgePoint(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // Scales the longer component to 0.5, which puts the point on the border: 45 degrees gives (1,
    // 1). Sine and cosine are not zero together, so neither is the divisor.
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return 90;
    case FillOrigin::Left: return 180;
    case FillOrigin::Bottom: break;
    }
    return 270;
}

}  // namespace

void UIMesh::AddRadial(const PixelFrame& frame, Rect uvRect, FillOrigin origin, bool clockwise, float amount,
                       Color color) {
    const float sweep = amount * 360.0f;
    const float start = StartAngle(origin);
    const float direction = clockwise ? -1.0f : 1.0f;

    // The outline from the start ray to the end ray: both ends and every corner between.
    std::vector<float> travelled{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees travelled from the start ray to this corner in the chosen direction; adding 720
        // keeps fmod's operand positive. Clockwise from the bottom (270) with amount 0.5, the
        // corners lie at 225, 135, 45 and 315, and the sweep of 180 keeps 135 and 45.
        const float offset = std::fmod((corner - start) * direction + 720.0f, 360.0f);
        if (offset > 0 && offset < sweep) travelled.push_back(offset);
    }
    // The corners arrive in a fixed order, such as 135 before 45, but the fan needs them in order
    // of travel.
    std::sort(travelled.begin(), travelled.end());
    travelled.push_back(sweep);

    const int centre = static_cast<int>(vertices.size());
    AddVertex(frame, uvRect, 0.5f, 0.5f, color);
    for (float offset : travelled) {
        const auto [u, v] = EdgePoint(start + direction * offset);
        AddVertex(frame, uvRect, u, v, color);
    }
    // travelled[k] has vertex centre + 1 + k, so triangle i spans travelled[i - 1] and
    // travelled[i].
    for (std::size_t i = 1; i < travelled.size(); ++i) {
        indices.push_back(centre);
        indices.push_back(centre + static_cast<int>(i));
        indices.push_back(centre + static_cast<int>(i) + 1);
    }
}

}  // namespace engine
