/*
 * Draws triangles straight into a small pixel buffer and checks which pixels change and to what
 * colour. Canvas owns the buffer and hands out a target for it; Quad and Box build four vertices
 * that the index lists split into two triangles. Coverage is judged at pixel centres against a
 * separate point-in-polygon test, and blending against the formula worked out in floats. The last
 * tests write into a render texture's surface between backend calls, to check the order of drawing
 * and the clip.
 */
#include "engine/render/TriangleRasterizer.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SoftwareSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr int Side = 16;
// Three different channel values, so swapped channels would show up.
const Color32 Paper{10, 20, 30, 255};
// Two triangles that share the diagonal from corner 0 to corner 2, where a fill mistake would
// leave a gap or blend twice.
const std::array<int, 6> QuadIndices{0, 1, 2, 0, 2, 3};

// A target with a row pitch wider than its rows, so pitch mistakes show.
class Canvas {
public:
    // 64 bytes of pixels and 12 of padding make 76 bytes a row.
    static constexpr int Pitch = Side * 4 + 12;

    // Every byte starts as 0xEE and the pixels are then painted over, so afterwards just the
    // padding still holds it.
    explicit Canvas(Color32 fill = Paper) : bytes_(static_cast<std::size_t>(Pitch) * Side, 0xEE)
    {
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) Set(x, y, fill);
        }
    }

    // The target points into this canvas's bytes, so the canvas must outlive a rasterizer that
    // uses it. The buffer is not resized after construction.
    RasterTarget Target(RectInt clip = {0, 0, Side, Side}) { return {bytes_.data(), Pitch, Side, Side, clip}; }

    Color32 At(int x, int y) const
    {
        // Pixel (5, 2) starts at byte 2 * 76 + 5 * 4 = 172; the four bytes are red, green, blue
        // and alpha.
        const std::uint8_t* p = bytes_.data() + y * Pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Counts pixels by their final colour, so a pixel drawn in exactly the given colour isn't seen
    // as drawn.
    int CountNot(Color32 color) const
    {
        int count = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) count += At(x, y) == color ? 0 : 1;
        }
        return count;
    }
    // The bytes past each row's end must stay untouched.
    bool PaddingIntact() const
    {
        // A write past the right edge of a row lands in these bytes first.
        for (int y = 0; y < Side; ++y) {
            for (int i = Side * 4; i < Pitch; ++i) {
                if (bytes_[static_cast<std::size_t>(y) * Pitch + i] != 0xEE) return false;
            }
        }
        return true;
    }

private:
    void Set(int x, int y, Color32 c)
    {
        std::uint8_t* p = bytes_.data() + y * Pitch + x * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    std::vector<std::uint8_t> bytes_;
};

// Apply isn't called, as these textures go straight to the rasterizer and not through the backend.
Texture2D Solid(Color32 color, int width = 4, int height = 4)
{
    Texture2D texture(width, height);
    texture.Fill(color);
    return texture;
}

// Corners in order top-left, top-right, bottom-right, bottom-left with the texture's corners.
std::array<Vertex, 4> Quad(std::array<Vector2, 4> corners, Color tint = Color::White())
{
    // The vertex order matters: the index lists in the tests assume that it goes round the
    // outline.
    return {Vertex{corners[0], {0, 0}, tint}, Vertex{corners[1], {1, 0}, tint}, Vertex{corners[2], {1, 1}, tint},
            Vertex{corners[3], {0, 1}, tint}};
}

// Right and bottom are edges, not last pixels: a box from 4 to 8 covers pixels 4 to 7.
std::array<Vertex, 4> Box(float left, float top, float right, float bottom, Color tint = Color::White())
{
    return Quad({Vector2{left, top}, {right, top}, {right, bottom}, {left, bottom}}, tint);
}

// Whether the point lies inside the convex polygon (either winding) by more
// than `margin` pixels; a negative margin takes in points that near its edges.
bool InsideConvex(const std::vector<Vector2>& polygon, Vector2 p, float margin)
{
    // A point is inside when it lies on the same side of every edge. Which side that is depends on
    // the winding, so both are tracked.
    bool allLeft = true;
    bool allRight = true;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // The cross product divided by the edge length is the signed distance in pixels. For an
        // edge from (0, 0) to (10, 0) and the point (5, 3) it is 10 * 3 / 10 = 3. Neighbouring
        // corners must differ, or the length is zero.
        const float side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
        allLeft = allLeft && side > margin;
        allRight = allRight && side < -margin;
    }
    return allLeft || allRight;
}

// Half-transparent white over black: a pixel blended twice comes out brighter
// than one blended once, a missed pixel stays black.
struct CoverageCase {
    const char* name;
    std::vector<std::vector<Vector2>> quads;  // each top-left, top-right, bottom-right, bottom-left
    // Used for each quad of the case, so cases can vary the diagonal and the winding.
    std::array<int, 6> indices;
};

class QuadCoverage : public testing::TestWithParam<CoverageCase> {};

TEST_P(QuadCoverage, EveryPixelInsideIsBlendedOnceAndNoneOutside)
{
    const Color32 black{0, 0, 0, 255};
    Canvas canvas(black);
    const Texture2D white = Solid({255, 255, 255, 255});
    TriangleRasterizer rasterizer(canvas.Target());
    for (const auto& corners : GetParam().quads) {
        // The texture is opaque, so the tint's alpha alone makes the drawing half transparent.
        const auto vertices = Quad({corners[0], corners[1], corners[2], corners[3]}, {1, 1, 1, 0.5f});
        rasterizer.DrawTriangles(&white, vertices, GetParam().indices);
    }
    // Half of 255 is 127.5, rounded to 128. A second blend would give about 192, well apart from
    // this.
    const Color32 once{128, 128, 128, 255};
    int covered = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const Vector2 centre{x + 0.5f, y + 0.5f};
            bool inside = false;
            bool outside = true;
            for (const auto& quad : GetParam().quads) {
                // Inside counts for at least one quad and outside for all of them. A centre within
                // 0.01 pixels of an edge may be neither, since rounding can tip it either way; it
                // still has to be black or blended once.
                inside = inside || InsideConvex(quad, centre, 0.01f);
                outside = outside && !InsideConvex(quad, centre, -0.01f);
            }
            const Color32 pixel = canvas.At(x, y);
            EXPECT_TRUE(pixel == black || pixel == once) << "pixel " << x << ", " << y << " blended twice";
            if (inside) {
                EXPECT_EQ(pixel, once) << "pixel " << x << ", " << y << " missed";
            }
            if (outside) {
                EXPECT_EQ(pixel, black) << "pixel " << x << ", " << y << " drawn outside";
            }
            covered += pixel == once ? 1 : 0;
        }
    }
    // A case that covers no pixel centre would pass the loop without testing anything.
    EXPECT_GT(covered, 0);
    EXPECT_TRUE(canvas.PaddingIntact());
}

// Pixel centres at .5: each quad's area in whole pixels is its exact coverage.
TEST(QuadCoverageCount, AnAxisAlignedQuadCoversItsAreaExactly)
{
    struct Case {
        Rect rect;
        int pixels;
    };
    // From 1.5 to 6.5 both edges run through pixel centres, and just one of them counts, giving 5
    // columns and likewise 3 rows. From 0.2 to 3.2 the centres 0.5, 1.5 and 2.5 are hit. The last
    // quad ends at 4.4, short of the centre at 4.5, and draws nothing.
    const Case cases[] = {{{2, 3, 6, 4}, 24}, {{1.5f, 1.5f, 5, 3}, 15}, {{0.2f, 0.7f, 3, 2}, 6}, {{4, 4, 0.4f, 7}, 0}};
    const Texture2D white = Solid({255, 255, 255, 255});
    for (const Case& c : cases) {
        Canvas canvas;
        TriangleRasterizer rasterizer(canvas.Target());
        const auto vertices = Box(c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height);
        rasterizer.DrawTriangles(&white, vertices, QuadIndices);
        EXPECT_EQ(canvas.CountNot(Paper), c.pixels) << c.rect.x << ", " << c.rect.y;
    }
}

// The first three cases are one rectangle with a different diagonal or winding, so they must cover
// the same pixels. The last two put a pair of quads edge to edge: at x 6.5 the edge runs through
// pixel centres, and the slanted edge is walked in opposite directions by its two quads. The names
// become part of the test names, so they may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Quads, QuadCoverage,
    testing::Values(
        CoverageCase{"WholePixels", {{{2, 2}, {10, 2}, {10, 7}, {2, 7}}}, {0, 1, 2, 0, 2, 3}},
        CoverageCase{"OtherDiagonal", {{{2, 2}, {10, 2}, {10, 7}, {2, 7}}}, {0, 1, 3, 1, 2, 3}},
        CoverageCase{"OppositeWinding", {{{2, 2}, {10, 2}, {10, 7}, {2, 7}}}, {0, 2, 1, 0, 3, 2}},
        CoverageCase{"HalfPixels", {{{1.5f, 2.5f}, {9.5f, 2.5f}, {9.5f, 11.5f}, {1.5f, 11.5f}}}, {0, 1, 2, 0, 2, 3}},
        CoverageCase{"Rotated", {{{8, 1}, {14.3f, 7.7f}, {7.6f, 14.1f}, {1.2f, 7.4f}}}, {0, 1, 2, 0, 2, 3}},
        CoverageCase{"Skewed", {{{3.3f, 2.1f}, {12.9f, 4.6f}, {11.2f, 12.8f}, {1.7f, 9.4f}}}, {0, 1, 3, 1, 2, 3}},
        CoverageCase{"SideBySide",
                     {{{1, 2}, {6.5f, 2}, {6.5f, 9}, {1, 9}}, {{6.5f, 2}, {13, 2}, {13, 9}, {6.5f, 9}}},
                     {0, 1, 2, 0, 2, 3}},
        CoverageCase{"SharingASlantedEdge",
                     {{{1, 1}, {9.3f, 1}, {6.2f, 13}, {1, 13}}, {{9.3f, 1}, {15, 1}, {15, 13}, {6.2f, 13}}},
                     {0, 1, 2, 0, 2, 3}}),
    [](const testing::TestParamInfo<CoverageCase>& info) { return info.param.name; });

// Straight-alpha "over": colour = src·a + dst·(1 − a), alpha = a + dst.a·(1 − a).
struct BlendCase {
    const char* name;
    Color32 texel;
    // Multiplies the texel in all four channels before the blend, so its alpha scales the texel's
    // alpha.
    Color tint;
    Color32 under;
};

class Blending : public testing::TestWithParam<BlendCase> {};

TEST_P(Blending, TintMultipliesAndAlphaBlendsOver)
{
    const BlendCase& c = GetParam();
    Canvas canvas(c.under);
    const Texture2D texture = Solid(c.texel);
    TriangleRasterizer(canvas.Target()).DrawTriangles(&texture, Box(4, 4, 8, 8, c.tint), QuadIndices);
    const auto channel = [](std::uint8_t value) { return value / 255.0f; };
    // Half-transparent red over opaque blue: a = 128 / 255, about 0.502, so red becomes 128, blue
    // 255 * 0.498 = 127 and alpha stays 255.
    const float a = channel(c.texel.a) * c.tint.a;
    const float src[3] = {channel(c.texel.r) * c.tint.r, channel(c.texel.g) * c.tint.g, channel(c.texel.b) * c.tint.b};
    const float dst[3] = {channel(c.under.r), channel(c.under.g), channel(c.under.b)};
    const Color32 got = canvas.At(5, 5);
    const std::uint8_t channels[3] = {got.r, got.g, got.b};
    for (int k = 0; k < 3; ++k) {
        // The colour isn't divided by the resulting alpha: the same red over a fully transparent
        // pixel gives red 128 with alpha 128. The margin allows one step of rounding.
        EXPECT_NEAR(channels[k], (src[k] * a + dst[k] * (1 - a)) * 255, 1.01) << "channel " << k;
    }
    EXPECT_NEAR(got.a, (a + channel(c.under.a) * (1 - a)) * 255, 1.01);
    // A pixel outside the box keeps its colour, so the blend touched no more than it should.
    EXPECT_EQ(canvas.At(2, 2), c.under);
}

// The last two cases have a target that isn't opaque, where the alpha part of the formula matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blending,
    testing::Values(BlendCase{"OpaqueReplaces", {200, 100, 50, 255}, Color::White(), {0, 0, 255, 255}},
                    BlendCase{"TintMultiplies", {200, 100, 50, 255}, {0.5f, 1, 0.25f, 1}, {0, 0, 255, 255}},
                    BlendCase{"HalfTexelOverColour", {255, 0, 0, 128}, Color::White(), {0, 0, 255, 255}},
                    BlendCase{"TintAlphaOverColour", {255, 255, 255, 255}, {0, 1, 0, 0.25f}, {200, 0, 100, 255}},
                    BlendCase{"OverTransparent", {255, 0, 0, 128}, Color::White(), {0, 0, 0, 0}},
                    BlendCase{"OverHalfTransparent", {40, 80, 120, 100}, {1, 0.5f, 1, 0.8f}, {250, 10, 60, 90}}),
    [](const testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST(TriangleRasterizer, PerVertexTintsAreInterpolated)
{
    Canvas canvas({0, 0, 0, 255});
    const Texture2D white = Solid({255, 255, 255, 255});
    // One pixel high and as wide as the canvas, so the fade runs through all 16 columns.
    auto vertices = Box(0, 0, 16, 1);
    // Corners 0 and 3 are the left side, 1 and 2 the right. Both triangles must agree on the fade,
    // or it would jump at the diagonal.
    vertices[0].color = vertices[3].color = Color{0, 0, 0, 1};
    vertices[1].color = vertices[2].color = Color{1, 0, 0, 1};
    TriangleRasterizer(canvas.Target()).DrawTriangles(&white, vertices, QuadIndices);
    // Tints are taken at the pixel centre: pixel 0 gets 0.5 / 16 * 255, about 8, and pixel 15
    // about 247, so neither end reaches the full corner colour.
    for (int x = 0; x < Side; ++x) EXPECT_NEAR(canvas.At(x, 0).r, (x + 0.5f) / 16 * 255, 1.5) << "pixel " << x;
}

TEST(TriangleRasterizer, TexelsMapToTheirPlaceNearestAndTransparentOnesLeaveTheTarget)
{
    // 2 × 2: red, transparent white / blue, green.
    Texture2D texture(2, 2);
    const Color32 red{255, 0, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    const Color32 green{0, 255, 0, 255};
    texture.SetPixel32(0, 0, red);
    texture.SetPixel32(1, 0, {255, 255, 255, 0});
    texture.SetPixel32(0, 1, blue);
    texture.SetPixel32(1, 1, green);
    struct Case {
        const char* name;
        Rect uv;  // u, v of the top-left corner, then the span to the bottom-right
        Color32 topLeft, topRight, bottomLeft, bottomRight;
    };
    // A negative span runs the texture backwards: with v starting at 1 and spanning -1, the top of
    // the box shows the lower texel row.
    const Case cases[] = {{"Upright", {0, 0, 1, 1}, red, Paper, blue, green},
                          {"FlippedVertically", {0, 1, 1, -1}, blue, green, red, Paper},
                          {"FlippedHorizontally", {1, 0, -1, 1}, Paper, red, green, blue}};
    for (const Case& c : cases) {
        Canvas canvas;
        // Each texel covers 4 by 4 pixels. The last centre maps to 7.5 / 8 * 2 = 1.875 and so
        // still falls in texel 1.
        auto vertices = Box(0, 0, 8, 8);
        vertices[0].uv = {c.uv.x, c.uv.y};
        vertices[1].uv = {c.uv.x + c.uv.width, c.uv.y};
        vertices[2].uv = {c.uv.x + c.uv.width, c.uv.y + c.uv.height};
        vertices[3].uv = {c.uv.x, c.uv.y + c.uv.height};
        TriangleRasterizer(canvas.Target()).DrawTriangles(&texture, vertices, QuadIndices);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Exact colours right up to the texel borders show that neighbouring texels aren't
                // mixed.
                const Color32 expected = y < 4 ? (x < 4 ? c.topLeft : c.topRight) : (x < 4 ? c.bottomLeft : c.bottomRight);
                ASSERT_EQ(canvas.At(x, y), expected) << c.name << " pixel " << x << ", " << y;
            }
        }
        // Three visible texels of 16 pixels each make 48. The count takes in the whole canvas, so
        // drawing outside the box would show too.
        EXPECT_EQ(canvas.CountNot(Paper), 48) << c.name;
    }
}

TEST(TriangleRasterizer, DrawsOnlyInsideTheClipRectangle)
{
    struct Case {
        RectInt clip;
        int pixels;
    };
    // The box covers 2 to 9 both ways, 64 pixels. The clip from -5 ends before pixel 3, which
    // leaves just (2, 2). The fourth clip lies right of the target and the fifth has no width, so
    // both give nothing.
    const Case cases[] = {{{4, 4, 5, 3}, 15}, {{0, 0, 16, 16}, 64}, {{-5, -5, 8, 8}, 1}, {{20, 0, 4, 4}, 0},
                          {{6, 6, 0, 4}, 0}};
    const Texture2D white = Solid({255, 255, 255, 255});
    for (const Case& c : cases) {
        Canvas canvas;
        TriangleRasterizer(canvas.Target(c.clip)).DrawTriangles(&white, Box(2, 2, 10, 10), QuadIndices);
        EXPECT_EQ(canvas.CountNot(Paper), c.pixels) << c.clip.x << ", " << c.clip.y;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                // The count alone would miss the right number of pixels in the wrong place, so
                // those outside the clip are checked one by one.
                const bool inClip = x >= c.clip.x && x < c.clip.xMax() && y >= c.clip.y && y < c.clip.yMax();
                if (!inClip) {
                    ASSERT_EQ(canvas.At(x, y), Paper) << "pixel " << x << ", " << y;
                }
            }
        }
    }
}

TEST(TriangleRasterizer, PartlyOffTargetTrianglesDrawTheirVisiblePart)
{
    Canvas canvas;
    const Texture2D white = Solid({255, 255, 255, 255});
    TriangleRasterizer(canvas.Target()).DrawTriangles(&white, Box(-30, 12, 40, 70), QuadIndices);
    // The box reaches past the left, right and bottom, which leaves rows 12 to 15 at full width, 4
    // * 16 pixels.
    EXPECT_EQ(canvas.CountNot(Paper), Side * 4);
    EXPECT_EQ(canvas.At(0, 12), (Color32{255, 255, 255, 255}));
    // Columns beyond the right edge would have been written into the padding.
    EXPECT_TRUE(canvas.PaddingIntact());
}

TEST(TriangleRasterizer, DegenerateOffTargetAndBrokenInputDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vertex at{{4, 4}, {0, 0}, Color::White()};
    struct Case {
        const char* name;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Color tint;
    };
    // Copies the four corners into a vector, since the cases hold different numbers of vertices.
    const auto box = [](float l, float t, float r, float b) {
        const auto q = Box(l, t, r, b);
        return std::vector<Vertex>(q.begin(), q.end());
    };
    const std::vector<int> quad(QuadIndices.begin(), QuadIndices.end());
    // The thin box from 2.6 to 3.4 falls between the centres 2.5 and 3.5, and the box below starts
    // at 16, one row past the last. Index 4 is one past the four vertices. With four indices
    // nothing is drawn, although the first three would form a valid triangle.
    const Case cases[] = {
        {"OnePoint", {at, at, at}, {0, 1, 2}, Color::White()},
        {"ALine", {at, {{8, 8}, {1, 1}, Color::White()}, {{12, 12}, {1, 0}, Color::White()}}, {0, 1, 2}, Color::White()},
        {"ThinnerThanAPixelCentre", box(2.6f, 2, 3.4f, 10), quad, Color::White()},
        {"LeftOfTheTarget", box(-20, 2, -1, 10), quad, Color::White()},
        {"BelowTheTarget", box(2, 16, 10, 40), quad, Color::White()},
        {"FarAway", box(1e9f, 1e9f, 2e9f, 2e9f), quad, Color::White()},
        {"NotANumber", box(nan, 2, 10, 10), quad, Color::White()},
        {"FullyTransparentTint", box(2, 2, 10, 10), quad, {1, 1, 1, 0}},
        {"IndexPastTheVertices", box(2, 2, 10, 10), {0, 1, 4}, Color::White()},
        {"NegativeIndex", box(2, 2, 10, 10), {0, -1, 2}, Color::White()},
        {"NotAMultipleOfThree", box(2, 2, 10, 10), {0, 1, 2, 0}, Color::White()},
    };
    const Texture2D white = Solid({255, 255, 255, 255});
    for (const Case& c : cases) {
        Canvas canvas;
        std::vector<Vertex> vertices = c.vertices;
        // Replaces the colours given with the vertices, so the case's tint is what counts.
        for (Vertex& v : vertices) v.color = c.tint;
        TriangleRasterizer(canvas.Target()).DrawTriangles(&white, vertices, c.indices);
        EXPECT_EQ(canvas.CountNot(Paper), 0) << c.name;
        // Unchanged pixels alone wouldn't show a stray write between the rows.
        EXPECT_TRUE(canvas.PaddingIntact()) << c.name;
    }
}

TEST(TriangleRasterizer, NoTextureDrawsTheTint)
{
    Canvas canvas;
    // A null texture acts like a plain white one, leaving the tint as the colour.
    TriangleRasterizer(canvas.Target()).DrawTriangles(nullptr, Box(0, 0, 4, 4, Color::Red()), QuadIndices);
    EXPECT_EQ(canvas.At(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(canvas.CountNot(Paper), 16);
}

// SDL's drawing and the direct writes land in the order they were issued, and
// the render texture's resolved texture holds both.
TEST(SoftwareSurfaceDirectTarget, SdlDrawingAndDirectWritesStayInOrder)
{
    RenderTexture target(Side, Side);
    // Its own frame can be 1 by 1 because drawing goes to the render texture.
    SoftwareRenderBackend backend(1, 1);
    const Texture2D white = Solid({255, 255, 255, 255});
    backend.SetRenderTarget(&target);
    backend.Clear(Color::Blue());
    // SDL may hold back drawing commands, so the blue clear has to reach the surface before this
    // writes to it; landing later, it would wipe out the red box.
    TriangleRasterizer(target.surface().DirectTarget()).DrawTriangles(&white, Box(0, 0, 8, 8, Color::Red()), QuadIndices);
    backend.DrawQuad(nullptr, Rect{0, 0, 1, 1}, Rect{4, 4, 8, 8}, Color::Green());
    backend.SetRenderTarget(nullptr);
    // Read after the target is released, when it must hold both SDL's drawing and the direct
    // writes.
    const Texture2D& texture = target.texture();
    EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
    // Both boxes cover pixels 4 to 7, and green was issued last, so it wins here.
    EXPECT_EQ(texture.GetPixel32(5, 5), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture.GetPixel32(14, 1), (Color32{0, 0, 255, 255}));
}

TEST(SoftwareSurfaceDirectTarget, CarriesTheCurrentClipRectangle)
{
    RenderTexture target(Side, Side);
    SoftwareRenderBackend backend(1, 1);
    backend.SetRenderTarget(&target);
    backend.PushClipRect({2, 3, 4, 5});
    // The clip pushed on the backend also limits direct writes, so both ways of drawing stay
    // within the same area.
    EXPECT_EQ(target.surface().DirectTarget().clip, (RectInt{2, 3, 4, 5}));
    backend.PopClipRect();
    // The target is fetched again after the pop, and its clip is back to the whole surface.
    EXPECT_EQ(target.surface().DirectTarget().clip, (RectInt{0, 0, Side, Side}));
    backend.SetRenderTarget(nullptr);
}

} // namespace
} // namespace engine
