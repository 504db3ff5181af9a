/*
 * Turns indexed triangles into horizontal runs of pixels and blends them into the target's memory.
 * DrawTriangles checks the index list, picks a sampler and passes on three corners at a time.
 * DrawTriangle snaps them to a subpixel grid, evens out the winding and lets three edges narrow
 * each row to a span, which DrawSpan samples, tints and blends. Coverage is decided in exact
 * integers, while texture coordinates and tint come from planes evaluated at a span's first pixel
 * and stepped in fixed point from there.
 */
#include "engine/render/TriangleRasterizer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Positions in 1/256 pixel, as the SDL path snaps them.
constexpr int SubpixelBits = 8;
constexpr std::int64_t Subpixel = 1 << SubpixelBits;
constexpr std::int64_t HalfPixel = Subpixel / 2;
// Keeps the edge products inside 64 bits; farther triangles are not drawn.
constexpr float PositionLimit = 1 << 19;
// Texture coordinates and colours step across a row in 16.16 fixed point.
constexpr int FractionBits = 16;
constexpr double FractionOne = 1 << FractionBits;

const std::uint8_t WhiteTexel[4] = {255, 255, 255, 255};

// round(value / 255) for value in 0..255*255.
inline int Div255(int value)
{
    // Adding the value shifted by 8 to itself turns a division by 256 into one by 255. For 200 *
    // 128 = 25600 this is 25728 + 100 = 25828, and 25828 >> 8 is 100, the rounding of 100.39.
    const int rounded = value + 128;
    return (rounded + (rounded >> 8)) >> 8;
}

// Rounds toward minus infinity, where plain integer division rounds toward zero: -138 / 256 gives
// 0, this gives -1. A triangle ending just left of column 0 would otherwise seem to reach it.
std::int64_t FloorDiv(std::int64_t numerator, std::int64_t positiveDenominator)
{
    const std::int64_t quotient = numerator / positiveDenominator;
    return (numerator % positiveDenominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

struct FixedPoint {
    std::int64_t x;
    std::int64_t y;
};

// Rounds to the nearest 1/256 pixel, so x = 10.3 becomes 2637. Equal positions snap to equal
// points, which lets neighbouring triangles agree exactly on a shared edge.
FixedPoint Snap(Vector2 position)
{
    return {static_cast<std::int64_t>(std::lround(position.x * Subpixel)),
            static_cast<std::int64_t>(std::lround(position.y * Subpixel))};
}

// One edge p→q of a triangle wound so that its inside is positive. Pixels
// exactly on the edge belong to it only when it is a top or left edge; the
// shared edge of two triangles runs the other way in the other, so exactly one
// of them takes such pixels.
struct Edge {
    std::int64_t rowStart;  // inside test value at pixel column 0 of row 0 (bias included)
    std::int64_t stepX;     // change per pixel to the right
    std::int64_t stepY;     // change per row down

    Edge(FixedPoint p, FixedPoint q)
    {
        const std::int64_t dx = q.x - p.x;
        const std::int64_t dy = q.y - p.y;
        // With y down and positive winding, left edges run upwards and top edges run to the right.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        stepX = -dy * Subpixel;
        stepY = dx * Subpixel;
        // Cross product of the edge with the vector from p to the centre of pixel (0, 0). The
        // values are integers, so taking off 1 excludes exactly the zero case and both kinds of
        // edge can be tested with >= 0.
        rowStart = dx * (HalfPixel - p.y) - dy * (HalfPixel - p.x) - (topLeft ? 0 : 1);
    }

    // Narrows [left, right] to the columns of row `y` inside this edge.
    void Narrow(int y, std::int64_t& left, std::int64_t& right) const
    {
        const std::int64_t atColumn0 = rowStart + stepY * y;
        if (stepX > 0) {
            // Smallest column where the value is no longer negative, a division rounded up. With
            // atColumn0 = -1300 and stepX = 512 it is 1811 / 512 = 3: column 2 still gives -276,
            // column 3 gives 236.
            left = std::max(left, FloorDiv(-atColumn0 + stepX - 1, stepX));
        } else if (stepX < 0) {
            right = std::min(right, FloorDiv(atColumn0, -stepX));
        } else if (atColumn0 < 0) {
            // A horizontal edge has one value for the whole row, and a negative one empties it.
            // The other edges only raise left or lower right, so the row stays empty.
            right = left - 1;
        }
    }
};

// A value interpolated linearly over the triangle, in pixel units.
struct Plane {
    double atOrigin;
    double perX;
    double perY;

    double At(double x, double y) const { return atOrigin + perX * x + perY * y; }
};

struct PlaneSolver {
    double ax, ay;
    double bx, by;
    double cx, cy;
    double area;

    // Finds the plane through the values at the three stored corners, in their order. `area` is
    // twice the triangle's signed area and must not be zero. Corners (0,0), (4,0), (0,4) with
    // values 0, 8, 0 have area 16, so perX = 8 * 4 / 16 = 2 and perY = 0.
    Plane Solve(double a, double b, double c) const
    {
        const double perX = ((b - a) * (cy - ay) - (c - a) * (by - ay)) / area;
        const double perY = ((c - a) * (bx - ax) - (b - a) * (cx - ax)) / area;
        return {a - perX * ax - perY * ay, perX, perY};
    }
};

std::int64_t ToFixed(double value)
{
    return static_cast<std::int64_t>(std::floor(value * FractionOne + 0.5));
}

// Steps are rounded, so a long row can drift slightly past 0 or 255, and without the clamp the
// later cast to a byte would wrap.
int ClampByte(std::int64_t fixed)
{
    return static_cast<int>(std::clamp<std::int64_t>(fixed >> FractionBits, 0, 255));
}

inline void BlendOver(std::uint8_t* destination, int r, int g, int b, int a)
{
    if (a == 255) {
        destination[0] = static_cast<std::uint8_t>(r);
        destination[1] = static_cast<std::uint8_t>(g);
        destination[2] = static_cast<std::uint8_t>(b);
        destination[3] = 255;
        return;
    }
    // The weights a and keep add up to 255, so each sum stays within Div255's range. Source 200
    // over 100 with a = 128 gives 25600 + 12700 = 38300, stored as 150.
    const int keep = 255 - a;
    destination[0] = static_cast<std::uint8_t>(Div255(r * a + destination[0] * keep));
    destination[1] = static_cast<std::uint8_t>(Div255(g * a + destination[1] * keep));
    destination[2] = static_cast<std::uint8_t>(Div255(b * a + destination[2] * keep));
    destination[3] = static_cast<std::uint8_t>(a + Div255(destination[3] * keep));
}

struct Sampler {
    const std::uint8_t* texels;  // RGBA8, rows tightly packed
    int width;
    int height;
};

enum class TintKind { White, Uniform, Varying };

// One row of a triangle: where it starts in the target, how many pixels, and
// the texture coordinates (texels, 16.16) at its first pixel and per pixel.
struct Span {
    std::uint8_t* out;
    int count;
    std::int64_t u;
    std::int64_t v;
    std::int64_t uStep;
    std::int64_t vStep;
};

// The common tints get their own loops: white skips the multiply, a uniform
// tint skips interpolating it.
template <TintKind Kind>
void DrawSpan(const Sampler& sampler, const Span& span, Color32 uniform,
              std::array<std::int64_t, 4> tintAt, const std::array<std::int64_t, 4>& tintStep)
{
    const std::int64_t maxTexelX = sampler.width - 1;
    const std::int64_t maxTexelY = sampler.height - 1;
    std::uint8_t* out = span.out;
    std::int64_t u = span.u;
    std::int64_t v = span.v;
    for (int i = 0; i < span.count; ++i, out += 4, u += span.uStep, v += span.vStep) {
        Color32 tint = uniform;
        if constexpr (Kind == TintKind::Varying) {
            tint = {static_cast<std::uint8_t>(ClampByte(tintAt[0])), static_cast<std::uint8_t>(ClampByte(tintAt[1])),
                    static_cast<std::uint8_t>(ClampByte(tintAt[2])), static_cast<std::uint8_t>(ClampByte(tintAt[3]))};
            // Has to come before the skip of transparent texels below, or the tint would lag
            // behind the pixels after one.
            for (std::size_t k = 0; k < 4; ++k) tintAt[k] += tintStep[k];
        }
        // Coordinates outside the texture repeat its border texel; this also catches u landing
        // exactly on the width.
        const std::int64_t texelX = std::clamp<std::int64_t>(u >> FractionBits, 0, maxTexelX);
        const std::int64_t texelY = std::clamp<std::int64_t>(v >> FractionBits, 0, maxTexelY);
        const std::uint8_t* texel = sampler.texels + (texelY * sampler.width + texelX) * 4;
        if (texel[3] == 0) {
            continue;
        }
        if constexpr (Kind == TintKind::White) {
            BlendOver(out, texel[0], texel[1], texel[2], texel[3]);
        } else {
            const int alpha = Div255(texel[3] * tint.a);
            if (alpha != 0) {
                BlendOver(out, Div255(texel[0] * tint.r), Div255(texel[1] * tint.g), Div255(texel[2] * tint.b), alpha);
            }
        }
    }
}

void DrawTriangle(const RasterTarget& target, const Sampler& sampler, const Vertex& a, const Vertex& b, const Vertex& c)
{
    const std::array<const Vertex*, 3> corners{&a, &b, &c};
    for (const Vertex* corner : corners) {
        // Written as a negated less-than so that a NaN position fails too, before it reaches the
        // rounding.
        if (!(std::abs(corner->position.x) < PositionLimit && std::abs(corner->position.y) < PositionLimit)) {
            return;
        }
    }
    FixedPoint pa = Snap(a.position);
    FixedPoint pb = Snap(b.position);
    FixedPoint pc = Snap(c.position);
    const Vertex* vb = &b;
    const Vertex* vc = &c;
    std::int64_t area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    if (area == 0) {
        return;
    }
    // Edge takes the positive side as inside, so the other winding is turned round. The vertex
    // pointers swap with the points to keep uv and colour at their own corners.
    if (area < 0) {
        std::swap(pb, pc);
        std::swap(vb, vc);
        area = -area;
    }

    const RectInt& clip = target.clip;
    const std::int64_t minX = std::min({pa.x, pb.x, pc.x});
    const std::int64_t maxX = std::max({pa.x, pb.x, pc.x});
    const std::int64_t minY = std::min({pa.y, pb.y, pc.y});
    const std::int64_t maxY = std::max({pa.y, pb.y, pc.y});
    // Pixels whose centres can lie inside the bounds.
    const std::int64_t left = std::max<std::int64_t>(clip.x, FloorDiv(minX - HalfPixel + Subpixel - 1, Subpixel));
    // Last column whose centre is not right of maxX: for 1.5 pixels, (384 - 128) / 256 = 1. The
    // left bound rounds up instead, so minX = 385 starts at column 2.
    const std::int64_t right = std::min<std::int64_t>(clip.xMax() - 1, FloorDiv(maxX - HalfPixel, Subpixel));
    const std::int64_t top = std::max<std::int64_t>(clip.y, FloorDiv(minY - HalfPixel + Subpixel - 1, Subpixel));
    const std::int64_t bottom = std::min<std::int64_t>(clip.yMax() - 1, FloorDiv(maxY - HalfPixel, Subpixel));
    if (left > right || top > bottom) {
        return;
    }

    const Edge edges[3] = {Edge(pa, pb), Edge(pb, pc), Edge(pc, pa)};
    const auto pixels = [](FixedPoint p) { return std::pair{p.x / double(Subpixel), p.y / double(Subpixel)}; };
    const auto [ax, ay] = pixels(pa);
    const auto [bx, by] = pixels(pb);
    const auto [cx, cy] = pixels(pc);
    const PlaneSolver solver{ax, ay, bx, by, cx, cy, static_cast<double>(area) / double(Subpixel * Subpixel)};
    const Plane u = solver.Solve(a.uv.x * sampler.width, vb->uv.x * sampler.width, vc->uv.x * sampler.width);
    const Plane v = solver.Solve(a.uv.y * sampler.height, vb->uv.y * sampler.height, vc->uv.y * sampler.height);
    const Color32 ca = Color32::FromColor(a.color);
    const Color32 cb = Color32::FromColor(vb->color);
    const Color32 cc = Color32::FromColor(vc->color);
    const std::array<Plane, 4> tint{solver.Solve(ca.r, cb.r, cc.r), solver.Solve(ca.g, cb.g, cc.g),
                                    solver.Solve(ca.b, cb.b, cc.b), solver.Solve(ca.a, cb.a, cc.a)};
    const bool uniformTint = ca == cb && cb == cc;

    // Rounding in these steps adds up along a row, by at most half of 1/65536 per pixel; each row
    // starts afresh from the planes, so it does not carry over.
    const std::int64_t uStep = ToFixed(u.perX);
    const std::int64_t vStep = ToFixed(v.perX);
    std::array<std::int64_t, 4> tintStep{};
    for (std::size_t k = 0; k < 4; ++k) tintStep[k] = ToFixed(tint[k].perX);

    for (std::int64_t y = top; y <= bottom; ++y) {
        std::int64_t spanLeft = left;
        std::int64_t spanRight = right;
        for (const Edge& edge : edges) edge.Narrow(static_cast<int>(y), spanLeft, spanRight);
        if (spanLeft > spanRight) {
            continue;
        }
        const double centreX = static_cast<double>(spanLeft) + 0.5;
        const double centreY = static_cast<double>(y) + 0.5;
        std::int64_t uAt = ToFixed(u.At(centreX, centreY));
        std::int64_t vAt = ToFixed(v.At(centreX, centreY));
        std::array<std::int64_t, 4> tintAt{};
        for (std::size_t k = 0; k < 4; ++k) tintAt[k] = ToFixed(tint[k].At(centreX, centreY));
        Span span{target.pixels + y * target.pitch + spanLeft * 4, static_cast<int>(spanRight - spanLeft + 1),
                  uAt, vAt, uStep, vStep};
        if (!uniformTint) {
            DrawSpan<TintKind::Varying>(sampler, span, ca, tintAt, tintStep);
        } else if (ca == Color32{255, 255, 255, 255}) {
            DrawSpan<TintKind::White>(sampler, span, ca, tintAt, tintStep);
        } else {
            DrawSpan<TintKind::Uniform>(sampler, span, ca, tintAt, tintStep);
        }
    }
}

} // namespace

TriangleRasterizer::TriangleRasterizer(RasterTarget target) : target_(target)
{
    // Rows and columns are later limited by the clip, not by width and height, so it is cut to the
    // target's size once here.
    target_.clip = target_.clip.Intersect({0, 0, target_.width, target_.height});
}

void TriangleRasterizer::DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices,
                                       std::span<const int> indices)
{
    if (indices.size() % 3 != 0 ||
        std::any_of(indices.begin(), indices.end(),
                    [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= vertices.size(); })) {
        Log::Error("DrawTriangles: indices do not form triangles over the vertices");
        return;
    }
    if (target_.clip.Empty() || !target_.pixels) {
        return;
    }
    // Without a texture any uv clamps to this one texel, and white times the tint is the tint
    // itself, so plain triangles use the same path.
    Sampler sampler{WhiteTexel, 1, 1};
    if (texture) {
        // An empty texture has no texel to clamp to: the upper bound would be -1, below the lower
        // one.
        if (texture->width() == 0 || texture->height() == 0) {
            return;
        }
        sampler = {texture->rawData().data(), texture->width(), texture->height()};
    }
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        DrawTriangle(target_, sampler, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

} // namespace engine
