/*
 * Runs the layout components in a live canvas and checks where children end up on screen. Tests
 * add a layout group with children, call Step to let the canvas lay them out, then turn world
 * corners back into pixel rectangles for comparison. Screen y grows upwards, so later children in
 * a vertical list have smaller y values. Beyond positions, the tests check how often the canvas
 * rebuilds its layout and that the size of a text feeds into the size of its parent.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Screen rectangle of an object, from its world corners (camera at 1 unit per pixel).
Rect ScreenRect(GameObject& object, Camera& camera) {
    Vector3 corners[4];
    object.rectTransform()->GetWorldCorners(corners);
    const Vector3 low = camera.WorldToScreenPoint(corners[0]);
    const Vector3 high = camera.WorldToScreenPoint(corners[2]);
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

void ExpectRectNear(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// A row starts out 50 x 10, but its group replaces that size: the height comes from the
// LayoutElement and the width from the list.
class LayoutFixture : public UIFixture {
protected:
    GameObject& Row(Transform& parent, float height) {
        GameObject& row = Ui("Row", {0, 0, 50, 10}, &parent);
        row.AddComponent<Image>();
        row.AddComponent<LayoutElement>().preferredHeight = height;
        return row;
    }
};

TEST_F(LayoutFixture, VerticalListFitsItsContent) {
    GameObject& list = Ui("List", {20, 100, 200, 10});
    RectTransform& rect = *list.rectTransform();
    // With the pivot on the top edge, the list grows downwards when the fitter changes its height,
    // so the top stays at 300.
    rect.pivot = Vector2{0, 1};
    rect.anchoredPosition = Vector2{20, 300};  // top edge at y = 300
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = RectOffset{10, 10, 5, 5};
    group.spacing = 4;
    group.childForceExpandHeight = false;
    list.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    GameObject& first = Row(list.transform(), 30);
    GameObject& second = Row(list.transform(), 50);
    Step();

    EXPECT_FLOAT_EQ(rect.rect().height, 5 + 30 + 4 + 50 + 5);
    // The top padding puts the first row's upper edge at 295 and its bottom at 265. The second
    // starts 4 lower, at 261, and ends at 211. The width is 200 - 10 - 10 = 180.
    ExpectRectNear(ScreenRect(first, *camera), Rect{30, 265, 180, 30});
    ExpectRectNear(ScreenRect(second, *camera), Rect{30, 211, 180, 50});
}

// The expected rectangles are in the order in which the children are created.
struct ArrangeCase {
    const char* name;
    int kind;  // 0 vertical, 1 horizontal, 2 grid
    TextAnchor alignment;
    std::array<Rect, 3> expected;  // screen rectangles of the three children
};

class LayoutGroups : public LayoutFixture, public testing::WithParamInterface<ArrangeCase> {};

// Children of 40 x 20 in a 200 x 100 area whose bottom-left is at (20, 100).
TEST_P(LayoutGroups, PlaceChildrenOnScreen) {
    const ArrangeCase& c = GetParam();
    GameObject& area = Ui("Area", {20, 100, 200, 100});
    LayoutGroup* group = nullptr;
    if (c.kind == 2) {
        auto& grid = area.AddComponent<GridLayoutGroup>();
        grid.cellSize = Vector2{40, 20};
        grid.spacing = Vector2{10, 10};
        grid.constraint = GridConstraint::FixedColumnCount;
        grid.constraintCount = 2;
        group = &grid;
    } else {
        HorizontalOrVerticalLayoutGroup* stack = nullptr;
        if (c.kind == 0) stack = &area.AddComponent<VerticalLayoutGroup>();
        else stack = &area.AddComponent<HorizontalLayoutGroup>();
        stack->spacing = 10;
        // Children must keep their own 40 x 20 here; controlled or expanded sizes would hide the
        // effect of the alignment.
        stack->childControlWidth = stack->childControlHeight = false;
        stack->childForceExpandWidth = stack->childForceExpandHeight = false;
        group = stack;
    }
    group->childAlignment = c.alignment;
    std::vector<GameObject*> children;
    // The children are identical and start at the same place, so nothing but their order can tell
    // them apart afterwards.
    for (int i = 0; i < 3; ++i) children.push_back(&Ui("Child", {0, 0, 40, 20}, &area.transform()));
    Step();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRectNear(ScreenRect(*children[i], *camera), c.expected[i]);
    }
}

// The area reaches from (20, 100) to (220, 200). VerticalLowerRight stacks 3 * 20 + 2 * 10 = 80
// units upwards from 100, so the first child sits at 160. GridLowerCenter centres a 90 wide block,
// 20 + (200 - 90) / 2 = 75, and the lone child of the last row stays in the left column instead of
// being centred itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LayoutGroups,
    testing::Values(
        ArrangeCase{"VerticalUpperLeft", 0, TextAnchor::UpperLeft, {{{20, 180, 40, 20}, {20, 150, 40, 20}, {20, 120, 40, 20}}}},
        ArrangeCase{"VerticalLowerRight", 0, TextAnchor::LowerRight, {{{180, 160, 40, 20}, {180, 130, 40, 20}, {180, 100, 40, 20}}}},
        ArrangeCase{"HorizontalMiddleCenter", 1, TextAnchor::MiddleCenter, {{{50, 140, 40, 20}, {100, 140, 40, 20}, {150, 140, 40, 20}}}},
        ArrangeCase{"GridUpperLeft", 2, TextAnchor::UpperLeft, {{{20, 180, 40, 20}, {70, 180, 40, 20}, {20, 150, 40, 20}}}},
        ArrangeCase{"GridLowerCenter", 2, TextAnchor::LowerCenter, {{{75, 130, 40, 20}, {125, 130, 40, 20}, {75, 100, 40, 20}}}}),
    [](const testing::TestParamInfo<ArrangeCase>& info) { return info.param.name; });

TEST_F(LayoutFixture, RelayoutOnlyWhenSomethingChanged) {
    GameObject& list = Ui("List", {0, 0, 200, 300});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // Rows have to keep their preferred heights, or the spare height of the 300 unit list would
    // shift the y values checked below.
    group.childForceExpandHeight = false;
    GameObject& first = Row(list.transform(), 30);
    GameObject& second = Row(list.transform(), 30);
    Step();
    // The first layout may take its own number of rebuilds, so later counts are compared with this
    // settled value.
    const std::uint64_t settled = canvas->layoutRebuildCount();
    Step(5);
    EXPECT_EQ(canvas->layoutRebuildCount(), settled);

    first.GetComponent<LayoutElement>()->preferredHeight = 60;
    Step();
    EXPECT_EQ(canvas->layoutRebuildCount(), settled + 1);
    // The second row hangs below the first: its bottom is at 300 - 60 - 30 = 210.
    EXPECT_NEAR(ScreenRect(second, *camera).y, 300 - 60 - 30, 1e-3);

    first.SetActive(false);  // a child leaving moves the others up
    Step();
    EXPECT_EQ(canvas->layoutRebuildCount(), settled + 2);
    EXPECT_NEAR(ScreenRect(second, *camera).y, 300 - 30, 1e-3);

    // Two changes made before the same Step must share one rebuild, and the two further steps must
    // add none.
    group.spacing = 7;
    Row(list.transform(), 10);
    Step(3);
    EXPECT_EQ(canvas->layoutRebuildCount(), settled + 3);
}

TEST_F(LayoutFixture, TextPreferredSizeDrivesTheLayout) {
    // Text has no width to measure without a font, so this comes before the label is created.
    UseFont();
    GameObject& bubble = Ui("Bubble", {0, 0, 200, 10});
    auto& group = bubble.AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    bubble.AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
    Text& text = Ui("Label", {0, 0, 10, 10}, &bubble.transform()).AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("短");
    Step();
    const float shortWidth = bubble.rectTransform()->rect().width;
    // A width of zero would make the comparison below pass for almost any result.
    EXPECT_GT(shortWidth, 0);
    text.SetText("长一点的文字");
    Step();
    // Six characters against one should be about six times as wide; asking for just over three
    // leaves room for differences between fonts.
    EXPECT_GT(bubble.rectTransform()->rect().width, shortWidth * 3);
}

}  // namespace
}  // namespace engine
