/*
 * Checks how screen pixels, world positions and rectangle-local coordinates convert into one
 * another, and how a canvas derives its scale from the screen size. The tests place a rectangle by
 * pixel position, ask RectTransformUtility for the way back and compare the two. One table varies
 * the scale and rotation of a rectangle, another the screen shape given to CanvasScaler. Where a
 * result depends on the fixture's screen, that screen is 240 x 400 pixels.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// The local point is measured from the pivot in the rectangle's own units, with scale and rotation
// undone; rotation is in degrees.
struct PointCase {
    const char* name;
    float scale, rotation;
    Vector2 screen;
    Vector2 local;
    bool inside;
};

// UIFixture already brings in gtest's Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class RectConversions : public UIFixture, public testing::WithParamInterface<PointCase> {};

// A 100 x 50 rectangle whose pivot, at its centre, sits on screen (100, 200).
TEST_P(RectConversions, ScreenPointsMapIntoTheRectangle) {
    const PointCase& c = GetParam();
    RectTransform& rect = *Ui("Area", {50, 175, 100, 50}).rectTransform();
    rect.pivot = Vector2{0.5f, 0.5f};
    rect.anchoredPosition = Vector2{100, 200};
    rect.localScale = Vector3{c.scale, c.scale, 1};
    rect.localRotationZ = c.rotation;
    Vector2 local;
    // The conversion succeeds for points outside the rectangle too, so inside or outside has to be
    // asked separately below.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, camera, local));
    EXPECT_NEAR(local.x, c.local.x, 1e-3);
    EXPECT_NEAR(local.y, c.local.y, 1e-3);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.screen, camera), c.inside);
}

// The half extents are 50 x 25 local units. ScaledOut lies 110 px right of the pivot, and 110 / 2
// = 55 is past 50. A quarter turn swaps the axes: 40 px up becomes local (40, 0), still inside,
// while 40 px right becomes (0, -40), past 25.
INSTANTIATE_TEST_SUITE_P(
    Points, RectConversions,
    testing::Values(PointCase{"Pivot", 1, 0, {100, 200}, {0, 0}, true},
                    PointCase{"NearCorner", 1, 0, {149.5f, 224.5f}, {49.5f, 24.5f}, true},
                    PointCase{"JustOutside", 1, 0, {151, 200}, {51, 0}, false},
                    PointCase{"BelowLeft", 1, 0, {40, 150}, {-60, -50}, false},
                    PointCase{"ScaledUp", 2, 0, {180, 240}, {40, 20}, true},
                    PointCase{"ScaledOut", 2, 0, {210, 200}, {55, 0}, false},
                    PointCase{"RotatedQuarter", 1, 90, {100, 240}, {40, 0}, true},
                    PointCase{"RotatedOut", 1, 90, {140, 200}, {0, -40}, false}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST_F(UIFixture, WorldToScreenPointUndoesTheCanvasPlacement) {
    RectTransform& rect = *Ui("Area", {30, 70, 10, 10}).rectTransform();
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, rect.position());
    EXPECT_NEAR(screen.x, 30, 1e-3);
    EXPECT_NEAR(screen.y, 70, 1e-3);
    // The camera's own conversions agree with the canvas placement.
    const Vector3 world = camera->ScreenToWorldPoint(Vector3{30, 70, 0});
    EXPECT_NEAR(world.x, rect.position().x, 1e-3);
    EXPECT_NEAR(world.y, rect.position().y, 1e-3);
    // The viewport runs from 0 to 1 across the screen: 60 / 240 and 100 / 400 are both 0.25.
    const Vector3 viewport = camera->ScreenToViewportPoint(Vector3{60, 100, 0});
    EXPECT_NEAR(viewport.x, 0.25f, 1e-6);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-6);
}

TEST_F(UIFixture, CanvasWithoutCameraWorksInScreenPixels) {
    GameObject& root = scene().CreateGameObject("Overlay", nullptr, TransformKind::Rect);
    Canvas& overlay = root.AddComponent<Canvas>();
    overlay.renderMode = RenderMode::ScreenSpaceOverlay;
    overlay.AlignToScreen();
    RectTransform& rect = *Ui("Area", {20, 30, 40, 40}, &root.transform()).rectTransform();
    EXPECT_EQ(overlay.eventCamera(), nullptr);
    // With a null camera, world units are taken as pixels, so the position comes back unchanged.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, rect.position()), (Vector2{20, 30}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {25, 40}, nullptr, local));
    EXPECT_EQ(local, (Vector2{5, 10}));
    // The area spans x 20 to 60 and y 30 to 70, so (59, 69) is just inside its upper right corner.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {59, 69}, nullptr));
}

struct ScaleCase {
    const char* name;
    Vector2 screen;
    float match;
    float factor;
};

class ReferenceScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(ReferenceScaling, MatchesWidthOrHeightOnALogScale) {
    const ScaleCase& c = GetParam();
    CanvasScaler scaler;
    scaler.referenceResolution = Vector2{720, 1560};
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-5);
}

// A match of 0 follows the width and 1 the height. HalfWayCancels has ratios 1440 / 720 = 2 and
// 780 / 1560 = 0.5; their logarithms cancel at one half, giving 1, where a plain average would
// give 1.25. An empty screen has no usable ratio and yields 1.
INSTANTIATE_TEST_SUITE_P(Screens, ReferenceScaling,
                         testing::Values(ScaleCase{"SameSize", {720, 1560}, 0, 1},
                                         ScaleCase{"WiderPhoneByWidth", {1080, 2340}, 0, 1.5f},
                                         ScaleCase{"TallerPhoneByWidth", {1080, 2400}, 0, 1.5f},
                                         ScaleCase{"TallerPhoneByHeight", {1080, 2400}, 1, 2400.0f / 1560},
                                         ScaleCase{"HalfWayCancels", {1440, 780}, 0.5f, 1},
                                         ScaleCase{"ZeroScreenIsNeutral", {0, 0}, 0, 1}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

TEST_F(UIFixture, ScaledCanvasKeepsTheReferenceWidthAcrossTheScreen) {
    CanvasScaler& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vector2{720, 1560};
    canvas->AlignToScreen();
    // 240 px wide screen: a third of a pixel per unit, so 720 units across.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f / 3);
    EXPECT_FLOAT_EQ(canvas->gameObject().rectTransform()->rect().width, 720);
    // The height follows from the same factor: 400 px at a third of a pixel per unit is 1200
    // units, not the reference 1560.
    EXPECT_FLOAT_EQ(canvas->gameObject().rectTransform()->rect().height, 1200);
    RectTransform& half = *Ui("Half", {0, 0, 360, 10}).rectTransform();
    EXPECT_NEAR(RectTransformUtility::WorldToScreenPoint(camera, half.TransformPoint(Vector3{360, 0, 0})).x, 120, 1e-3);
}

}  // namespace
}  // namespace engine
