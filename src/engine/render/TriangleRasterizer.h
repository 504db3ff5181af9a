#pragma once

#include "engine/media/RectInt.h"
#include "engine/media/Texture2D.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <span>

namespace engine {

// RGBA8 pixels drawn into directly, rows `pitch` bytes apart, with the
// rectangle that drawing may touch.
struct RasterTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    RectInt clip;
};

// Draws textured triangles straight into a pixel buffer: nearest texels,
// multiplied by the vertex colours and blended over what is there
// (straight alpha). A top-left fill rule gives every pixel centre on a shared
// edge to exactly one of the triangles, so quads have no seams or double blends.
class TriangleRasterizer {
public:
    explicit TriangleRasterizer(RasterTarget target);

    // texture null = plain white. Indices index `vertices`, three per triangle;
    // a list that does not form triangles over the vertices draws nothing.
    void DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices);

private:
    RasterTarget target_;
};

} // namespace engine
