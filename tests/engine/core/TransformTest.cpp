/*
 * Checks the placement arithmetic of Transform and RectTransform against values worked out by
 * hand. Most plain transform tests hang a child under a parent that is moved, turned and scaled at
 * once, so that a wrong order of these steps changes the result. The rectangle tests build on the
 * same fixture with a screen of known size and check how anchors, pivot and size give the final
 * corners. No frame is stepped: values are read straight after they are set.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

// Compares with a tolerance because rotation goes through sines and cosines, which are not exact
// in floating point.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class TransformTest : public ::testing::Test {
protected:
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.scene();

    // A parent at (10, 20) turned a quarter turn and scaled by 2.
    Transform& TurnedParent() {
        Transform& parent = scene.CreateGameObject("Parent").transform();
        parent.localPosition = {10, 20, 0};
        // In degrees, counter-clockwise: the x axis of the parent points along world y.
        parent.localRotationZ = 90;
        parent.localScale = {2, 2, 1};
        return parent;
    }
};

TEST_F(TransformTest, WorldPlacementComposesTheChain) {
    Transform& parent = TurnedParent();
    Transform& child = scene.CreateGameObject("Child", &parent).transform();
    child.localPosition = {1, 0, 0};
    child.localScale = {3, 1, 1};

    // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns to (0,
    // 2) and moves to (10, 22).
    ExpectNear(child.position(), {10, 22, 0});
    EXPECT_NEAR(child.rotationZ(), 90, 1e-3f);
    // Scales multiply along each axis, 2 * 3 and 2 * 1. The child has no rotation of its own, so
    // the axes do not mix.
    ExpectNear(child.lossyScale(), {6, 2, 1});
}

TEST_F(TransformTest, PointsAndVectorsRoundTripThroughTheHierarchy) {
    Transform& parent = TurnedParent();
    Transform& child = scene.CreateGameObject("Child", &parent).transform();
    child.localPosition = {-4, 7, 0};
    // With a turn on both levels, the inverse has to undo the steps of the whole chain in the
    // right order.
    child.localRotationZ = 30;

    for (Vector3 point : {Vector3{0, 0, 0}, Vector3{1, 2, 0}, Vector3{-50, 13.5f, 0}}) {
        ExpectNear(child.InverseTransformPoint(child.TransformPoint(point)), point);
        ExpectNear(child.InverseTransformVector(child.TransformVector(point)), point);
    }
    // A vector ignores the translation.
    ExpectNear(parent.TransformVector({1, 0, 0}), {0, 2, 0});
}

TEST_F(TransformTest, SetPositionPlacesInWorldUnderAnyParent) {
    Transform& parent = TurnedParent();
    Transform& child = scene.CreateGameObject("Child", &parent).transform();

    child.SetPosition({30, -5, 0});

    ExpectNear(child.position(), {30, -5, 0});
    // The local position undoes the parent: (30, -5) minus (10, 20) is (20, -25), turned back it
    // is (-25, -20), and halved (-12.5, -10).
    ExpectNear(child.localPosition, parent.InverseTransformPoint({30, -5, 0}));
}

struct ReparentCase {
    const char* name;
    bool worldPositionStays;
};

// Adds the parameter through WithParamInterface, as TestWithParam would bring in a second copy of
// the Test base.
class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsEitherTheWorldOrTheLocalPlacement) {
    Transform& parent = TurnedParent();
    Transform& child = scene.CreateGameObject("Child").transform();
    child.localPosition = {5, 5, 0};
    child.localScale = {1.5f, 1.5f, 1};
    child.localRotationZ = 10;

    // Until here the child is a root, so its local values are also its world values, and both
    // modes start from the same numbers.
    child.SetParent(&parent, GetParam().worldPositionStays);

    ASSERT_EQ(child.parent(), &parent);
    if (GetParam().worldPositionStays) {
        // To stay in place, the local values must change: the scale becomes 0.75, the rotation
        // -80, and the position (-7.5, 2.5).
        ExpectNear(child.position(), {5, 5, 0});
        ExpectNear(child.lossyScale(), {1.5f, 1.5f, 1});
        EXPECT_NEAR(child.rotationZ(), 10, 1e-3f);
    } else {
        ExpectNear(child.localPosition, {5, 5, 0});
        ExpectNear(child.localScale, {1.5f, 1.5f, 1});
        // The unchanged local values now count from the parent: (5, 5) doubles to (10, 10), turns
        // to (-10, 10) and lands at (0, 30).
        ExpectNear(child.position(), parent.TransformPoint({5, 5, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"KeepWorld", true}, ReparentCase{"KeepLocal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public TransformTest {
protected:
    // A 720 x 1560 canvas-like rectangle centred on the origin.
    RectTransform& Screen() {
        // The object already has a RectTransform, so AddComponent only returns it with the right
        // type.
        RectTransform& screen = scene.CreateGameObject("Screen", nullptr, TransformKind::Rect).AddComponent<RectTransform>();
        screen.sizeDelta = {720, 1560};
        return screen;
    }
    RectTransform& ChildOf(RectTransform& parent) {
        return scene.CreateGameObject("Child", &parent, TransformKind::Rect).AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, StretchedAnchorsTakeTheParentSizePlusSizeDelta) {
    RectTransform& child = ChildOf(Screen());
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {-20, -40};

    // The anchors span the whole parent, so sizeDelta is added to its size: 720 - 20 and 1560 -
    // 40.
    EXPECT_FLOAT_EQ(child.rect().width, 700);
    EXPECT_FLOAT_EQ(child.rect().height, 1520);
    ExpectNear(child.position(), {0, 0, 0});
    // The missing 20 by 40 is shared evenly between opposite sides, 10 and 20 each. The maximum
    // offsets are negative because they point inwards.
    ExpectNear(child.offsetMin(), {10, 20, 0});
    ExpectNear(child.offsetMax(), {-10, -20, 0});
}

TEST_F(RectTransformTest, TopLeftAnchorAndPivotPlaceTheCorners) {
    RectTransform& child = ChildOf(Screen());
    // The anchor is the screen's top left corner, (-360, 780). Adding (10, -10) puts the pivot at
    // (-350, 770), and as the pivot is the child's own top left corner, the rectangle reaches 100
    // to the right and 50 down from there.
    child.anchorMin = child.anchorMax = child.pivot = {0, 1};
    child.anchoredPosition = {10, -10};
    child.sizeDelta = {100, 50};

    Vector3 corners[4];
    child.GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right.
    ExpectNear(corners[0], {-350, 720, 0});
    ExpectNear(corners[2], {-250, 770, 0});
    ExpectNear(child.position(), {-350, 770, 0});
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    RectTransform& child = ChildOf(Screen());
    child.anchorMin = {0, 0.5f};
    child.anchorMax = {1, 0.5f};

    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);

    EXPECT_FLOAT_EQ(child.rect().width, 300);
    EXPECT_FLOAT_EQ(child.rect().height, 80);
    // The horizontal anchors already span 720, so a width of 300 needs -420. The vertical anchors
    // coincide and span nothing.
    EXPECT_FLOAT_EQ(child.sizeDelta.x, 300 - 720);
}

TEST_F(RectTransformTest, ReparentKeepingWorldKeepsCornersAndSize) {
    RectTransform& screen = Screen();
    RectTransform& panel = ChildOf(screen);
    // Moves the panel off the screen's centre, so the item's anchored position cannot simply be
    // carried over to the new parent.
    panel.anchoredPosition = {100, 200};
    panel.sizeDelta = {400, 300};
    RectTransform& item = ChildOf(screen);
    item.anchoredPosition = {-50, 60};
    item.sizeDelta = {120, 40};
    Vector3 before[4];
    item.GetWorldCorners(before);

    item.SetParent(&panel, true);

    Vector3 after[4];
    item.GetWorldCorners(after);
    // Comparing all four corners catches a change of place, size or rotation.
    for (int i = 0; i < 4; ++i)
        ExpectNear(after[i], before[i]);
    EXPECT_FLOAT_EQ(item.rect().width, 120);
}

}  // namespace
}  // namespace engine::test
