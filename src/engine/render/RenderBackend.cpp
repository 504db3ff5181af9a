/*
 * Builds quads and laid-out text on top of DrawTriangles, so a backend implements only that one
 * call for them.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void RenderBackend::DrawQuad(const Texture2D* texture, Rect uv, const std::array<Vector2, 4>& corners, Color tint)
{
    const Vertex vertices[4] = {
        {corners[0], {uv.x, uv.y}, tint},
        {corners[1], {uv.x + uv.width, uv.y}, tint},
        {corners[2], {uv.x + uv.width, uv.y + uv.height}, tint},
        {corners[3], {uv.x, uv.y + uv.height}, tint},
    };
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must go round
    // the quad in order.
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, indices);
}

void RenderBackend::DrawQuad(const Texture2D* texture, Rect uv, Rect r, Color tint)
{
    DrawQuad(texture, uv,
             {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
              Vector2{r.x, r.y + r.height}},
             tint);
}

void RenderBackend::DrawText(const TextLayout& layout, Vector2 origin, Color tint)
{
    for (const GlyphRun& run : layout.runs) {
        const Rect where{origin.x + run.position.x, origin.y + run.position.y, run.size.x, run.size.y};
        // Each run is an image drawn whole. A white tint leaves its colour alone, and a tint alpha
        // of 0.5 halves its alpha.
        DrawQuad(run.image.get(), {0, 0, 1, 1}, where, Multiply(run.color, tint));
    }
}

} // namespace engine
