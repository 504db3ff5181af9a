#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

namespace engine {

// Where a graphic's rectangle lies on the target: the pixel positions of its
// bottom-left, bottom-right and top-left corners. A point given as fractions
// (u from the left edge, v from the bottom edge) maps linearly in between, so
// scaled and rotated rectangles need nothing special.
struct PixelFrame {
    Vector2 bottomLeft;
    Vector2 bottomRight;
    Vector2 topLeft;

    Vector2 Map(float u, float v) const;
    bool operator==(const PixelFrame&) const = default;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right; vertical: Bottom/Top; radial: where the sweep starts.
enum class FillOrigin { Left, Right, Bottom, Top };

// Triangles of one graphic, in target pixels, ready for RenderBackend::DrawTriangles.
class UIMesh {
public:
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void Clear();
    bool Empty() const { return indices.empty(); }

    // area: fractions of the frame (x, y from the bottom-left, width, height);
    // uvRect: texture coordinates of the area (origin top-left, as textures are).
    void AddQuad(const PixelFrame& frame, Rect area, Rect uvRect, Color color);

    // A 9-slice: borders are fractions of the frame's width and height (left,
    // bottom, right, top order of RectOffset), uvBorders the same for the texture.
    void AddSliced(const PixelFrame& frame, Rect uvRect, float left, float bottom, float right, float top,
                   float uvLeft, float uvBottom, float uvRight, float uvTop, Color color);

    void AddFilled(const PixelFrame& frame, Rect uvRect, FillMethod method, FillOrigin origin,
                   bool clockwise, float amount, Color color);

private:
    void AddVertex(const PixelFrame& frame, Rect uvRect, float u, float v, Color color);
    void AddRadial(const PixelFrame& frame, Rect uvRect, FillOrigin origin, bool clockwise, float amount,
                   Color color);
};

}  // namespace engine
