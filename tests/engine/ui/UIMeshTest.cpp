/*
 * Checks the triangles that UIMesh produces for filled, sliced and plain rectangles, without a
 * scene or a renderer. Shapes are given as fractions of a PixelFrame, which maps them to pixel
 * positions, and the tests inspect the resulting vertices or add up the triangle areas with
 * CoveredArea(). Most shapes use the same 100 x 100 square, so a full cover is 10000 square
 * pixels. Pixel y grows downwards here, while fractions grow upwards from the bottom edge.
 */
#include "engine/ui/UIMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// A 100 x 100 pixel square whose bottom-left corner is at pixel (10, 110).
const PixelFrame Square{{10, 110}, {110, 110}, {10, 10}};

// Sums half the cross product of each triangle's edges. The absolute value makes winding
// irrelevant, and overlapping triangles count twice, so a mesh that overlaps itself gives too
// large an area.
float CoveredArea(const UIMesh& mesh) {
    float area = 0;
    // Adding 2 to i, instead of taking 2 from the unsigned size, keeps an empty mesh from wrapping
    // around.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector2 a = mesh.vertices[mesh.indices[i]].position;
        const Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(PixelFrame, MapsFractionsFromTheBottomLeft) {
    EXPECT_EQ(Square.Map(0, 0), (Vector2{10, 110}));
    EXPECT_EQ(Square.Map(1, 1), (Vector2{110, 10}));
    // x = 10 + 0.5 * 100 = 60 and y = 110 - 0.25 * 100 = 85.
    EXPECT_EQ(Square.Map(0.5f, 0.25f), (Vector2{60, 85}));
}

struct RadialCase {
    const char* name;
    FillOrigin origin;
    bool clockwise;
    float amount;
    // Expected part of the square's area, after the amount is clamped to 0 to 1: an amount of 2
    // covers it all and -1 covers none.
    float share;
};

class RadialFill : public testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, CoversTheFilledShareOfTheRectangle) {
    const RadialCase& c = GetParam();
    UIMesh mesh;
    mesh.AddFilled(Square, Rect{0, 0, 1, 1}, FillMethod::Radial360, c.origin, c.clockwise, c.amount, Color::White());
    // Equal angles do not cover equal areas of a square, except at the multiples of
    // 45 degrees used here.
    EXPECT_NEAR(CoveredArea(mesh), 10000 * c.share, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RadialFill,
    testing::Values(RadialCase{"Empty", FillOrigin::Bottom, true, 0, 0},
                    RadialCase{"Eighth", FillOrigin::Bottom, true, 0.125f, 0.125f},
                    RadialCase{"QuarterFromTop", FillOrigin::Top, false, 0.25f, 0.25f},
                    RadialCase{"HalfFromLeft", FillOrigin::Left, true, 0.5f, 0.5f},
                    RadialCase{"ThreeQuartersFromRight", FillOrigin::Right, false, 0.75f, 0.75f},
                    RadialCase{"Full", FillOrigin::Bottom, true, 1, 1},
                    RadialCase{"OverFullClamps", FillOrigin::Bottom, true, 2, 1},
                    RadialCase{"NegativeIsEmpty", FillOrigin::Bottom, true, -1, 0}),
    [](const testing::TestParamInfo<RadialCase>& info) { return info.param.name; });

TEST(RadialFill, ClockwiseFromBottomCoversTheLeftHalfFirst) {
    UIMesh mesh;
    mesh.AddFilled(Square, Rect{0, 0, 1, 1}, FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, Color::White());
    // The square's middle is at x = 60; the extra 0.001 allows for rounding in the sweep.
    for (const Vertex& vertex : mesh.vertices) EXPECT_LE(vertex.position.x, 60.001f);
}

TEST(LinearFill, FillsFromTheOrigin) {
    UIMesh mesh;
    mesh.AddFilled(Square, Rect{0, 0, 1, 1}, FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, Color::White());
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Filling 30 of 100 px from the right starts at 110 - 30 = 80, and the texture is cut at the
    // same fraction, 1 - 0.3 = 0.7.
    EXPECT_NEAR(mesh.vertices[0].position.x, 80, 1e-3);
    EXPECT_NEAR(mesh.vertices[0].uv.x, 0.7f, 1e-6);
    EXPECT_NEAR(mesh.vertices[1].position.x, 110, 1e-3);

    // Drops the first fill, so that vertices[0] below belongs to the second.
    mesh.Clear();
    mesh.AddFilled(Square, Rect{0, 0, 1, 1}, FillMethod::Vertical, FillOrigin::Bottom, true, 0.25f, Color::White());
    // Top edge of the filled part is a quarter up from the bottom; its texture row
    // is three quarters down the texture.
    EXPECT_NEAR(mesh.vertices[0].position.y, 85, 1e-3);
    EXPECT_NEAR(mesh.vertices[0].uv.y, 0.75f, 1e-6);
}

TEST(SlicedMesh, KeepsBordersAtTheirSizeAndStretchesTheCentre) {
    UIMesh mesh;
    // Borders 10% of the rectangle, 25% of the texture.
    mesh.AddSliced(Square, Rect{0, 0, 1, 1}, 0.1f, 0.1f, 0.1f, 0.1f, 0.25f, 0.25f, 0.25f, 0.25f, Color::White());
    // Nine cells with four vertices each, so the fifth cell begins at index 4 * 4 = 16.
    ASSERT_EQ(mesh.vertices.size(), 36u);
    // The centre cell is the fifth: from 10 px in to 10 px from the far side.
    const Vertex* centre = &mesh.vertices[16];
    EXPECT_NEAR(centre[0].position.x, 20, 1e-3);
    EXPECT_NEAR(centre[1].position.x, 100, 1e-3);
    EXPECT_NEAR(centre[0].uv.x, 0.25f, 1e-6);
    EXPECT_NEAR(centre[1].uv.x, 0.75f, 1e-6);
    // The nine cells have to tile the square with no gap or overlap for the sum to come out at the
    // full area.
    EXPECT_NEAR(CoveredArea(mesh), 10000, 1.0f);
}

TEST(SlicedMesh, BordersWiderThanTheRectangleShrinkTogether) {
    UIMesh mesh;
    // The first and third borders ask for 0.75 each, 1.5 times the rectangle together, so they
    // have to be scaled down to fit.
    mesh.AddSliced(Square, Rect{0, 0, 1, 1}, 0.75f, 0, 0.25f * 3, 0, 0.25f, 0, 0.25f, 0, Color::White());
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_GE(vertex.position.x, 10 - 1e-3);
        EXPECT_LE(vertex.position.x, 110 + 1e-3);
    }
    // Borders left at full size would overlap and push the sum above 10000.
    EXPECT_NEAR(CoveredArea(mesh), 10000, 1.0f);
}

TEST(UIMeshQuad, UsesTheColourAndSkipsEmptyAreas) {
    UIMesh mesh;
    const Color tint{0.5f, 0.25f, 1, 0.5f};
    // An area of zero width must add nothing, not a degenerate quad.
    mesh.AddQuad(Square, Rect{0, 0, 0, 1}, Rect{0, 0, 1, 1}, tint);
    EXPECT_TRUE(mesh.Empty());
    mesh.AddQuad(Square, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}, tint);
    // Two triangles of three indices each.
    ASSERT_EQ(mesh.indices.size(), 6u);
    EXPECT_EQ(mesh.vertices[2].color, tint);
}

}  // namespace
}  // namespace engine
