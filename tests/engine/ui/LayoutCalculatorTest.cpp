/*
 * Checks the pure layout arithmetic, which takes settings, an area and child sizes and returns
 * slots, without any scene objects. Slots are measured from the upper left corner of the area with
 * y growing downwards. Small builders create the settings, two functions collect them into case
 * tables, and the parameterised tests compare the results exactly, which works because the cases
 * come out in whole units. Separate tests cover the preferred sizes, including those for no
 * children at all.
 */
#include "engine/ui/LayoutCalculator.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// gtest finds PrintTo through the namespace of its argument, so it has to stay in engine and
// outside the unnamed namespace; otherwise failures would print raw bytes.
void PrintTo(const LayoutSlot& slot, std::ostream* os) {
    *os << "{" << slot.x << ", " << slot.y << ", " << slot.width << " x " << slot.height << "}";
}

namespace {

StackLayout Vertical() {
    StackLayout layout;
    layout.axis = LayoutAxis::Vertical;
    return layout;
}

struct StackCase {
    const char* name;
    StackLayout layout;
    Vector2 area;
    std::vector<Vector2> children;
    std::vector<LayoutSlot> expected;
};

// The stack cases share a 200 x 300 area and children of 50 x 40 and 80 x 60. Stacked vertically
// they need 100 units and leave 200 spare; side by side they need 130.
StackCase With(const char* name, StackLayout layout, std::vector<LayoutSlot> expected) {
    return StackCase{name, layout, Vector2{200, 300}, {Vector2{50, 40}, Vector2{80, 60}}, std::move(expected)};
}

std::vector<StackCase> StackCases() {
    std::vector<StackCase> cases;
    {
        StackLayout layout = Vertical();
        // The offsets run left, right, top, bottom. The first child starts at y = 20 and the
        // second at 20 + 40 + 8 = 68.
        layout.padding = RectOffset{10, 5, 20, 0};
        layout.spacing = 8;
        cases.push_back(With("VerticalPaddingSpacing", layout, {{10, 20, 50, 40}, {10, 68, 80, 60}}));
    }
    {
        StackLayout layout = Vertical();
        // The block ends at the bottom, so it starts at 300 - 100 = 200. Across the stack each
        // child is aligned by its own width: 200 - 50 = 150 and 200 - 80 = 120.
        layout.childAlignment = TextAnchor::LowerRight;
        cases.push_back(With("VerticalLowerRight", layout, {{150, 200, 50, 40}, {120, 240, 80, 60}}));
    }
    {
        StackLayout layout = Vertical();
        layout.childAlignment = TextAnchor::MiddleCenter;
        cases.push_back(With("VerticalMiddleCenter", layout, {{75, 100, 50, 40}, {60, 140, 80, 60}}));
    }
    {
        StackLayout layout = Vertical();
        layout.childControlWidth = true;
        layout.childForceExpandWidth = true;
        // Both children get the area's width less the padding, 200 - 10 - 10 = 180, whatever width
        // they prefer.
        layout.padding = RectOffset{10, 10, 0, 0};
        cases.push_back(With("VerticalStretchWidth", layout, {{10, 0, 180, 40}, {10, 40, 180, 60}}));
    }
    {
        StackLayout layout = Vertical();
        layout.childControlHeight = true;
        layout.childForceExpandHeight = true;
        // 200 spare units shared by two children.
        cases.push_back(With("VerticalExpandHeights", layout, {{0, 0, 50, 140}, {0, 140, 80, 160}}));
    }
    {
        StackLayout layout = Vertical();
        // The slots are 140 and 160 high. The first child sits at (140 - 40) / 2 = 50, the second
        // at 140 + (160 - 60) / 2 = 190.
        layout.childForceExpandHeight = true;
        layout.childAlignment = TextAnchor::MiddleLeft;
        // Slots grow, children keep their height and sit in the middle of the slot.
        cases.push_back(With("VerticalExpandSlotsOnly", layout, {{0, 50, 50, 40}, {0, 190, 80, 60}}));
    }
    {
        StackLayout layout;
        layout.axis = LayoutAxis::Horizontal;
        layout.spacing = 10;
        // The row is 50 + 10 + 80 = 140 wide, so it starts at 200 - 140 = 60.
        layout.childAlignment = TextAnchor::UpperRight;
        cases.push_back(With("HorizontalUpperRight", layout, {{60, 0, 50, 40}, {120, 0, 80, 60}}));
    }
    {
        StackLayout layout;
        layout.axis = LayoutAxis::Horizontal;
        layout.childAlignment = TextAnchor::LowerLeft;
        layout.childControlHeight = true;
        layout.childForceExpandHeight = true;
        // Children that fill the height leave no room to align, so the lower anchor has no visible
        // effect.
        cases.push_back(With("HorizontalFillHeight", layout, {{0, 0, 50, 300}, {50, 0, 80, 300}}));
    }
    return cases;
}

class StackLayoutCases : public testing::TestWithParam<StackCase> {};

TEST_P(StackLayoutCases, PlacesChildren) {
    const StackCase& c = GetParam();
    EXPECT_EQ(LayoutCalculator::Stack(c.layout, c.area, c.children), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Stack, StackLayoutCases, testing::ValuesIn(StackCases()),
                         [](const testing::TestParamInfo<StackCase>& info) { return info.param.name; });

// Along the axis the sizes add up: 40 + 60 + 5 + 3 + 4 = 112. Across it the widest child counts:
// 80 + 1 + 2 = 83. Without children just the padding remains, with no spacing.
TEST(StackLayout, PreferredSizeAddsPaddingAndSpacing) {
    StackLayout layout = Vertical();
    layout.padding = RectOffset{1, 2, 3, 4};
    layout.spacing = 5;
    const Vector2 size = LayoutCalculator::StackPreferredSize(layout, {Vector2{50, 40}, Vector2{80, 60}});
    EXPECT_EQ(size, (Vector2{83, 112}));
    EXPECT_EQ(LayoutCalculator::StackPreferredSize(layout, {}), (Vector2{3, 7}));
}

// The shape holds columns in x and rows in y. Checking the last slot alone is enough to catch a
// wrong fill order or step.
struct GridCase {
    const char* name;
    GridLayout layout;
    Vector2 area;
    int children;
    Vector2 shape;
    LayoutSlot last;
};

// With these sizes the columns start 110 units apart and the rows 55. Flexible cases pass a count
// of 0, as their columns follow from the width.
GridLayout Cells(GridConstraint constraint, int count) {
    GridLayout layout;
    layout.cellSize = Vector2{100, 50};
    layout.spacing = Vector2{10, 5};
    layout.constraint = constraint;
    layout.constraintCount = count;
    return layout;
}

std::vector<GridCase> GridCases() {
    GridLayout centred = Cells(GridConstraint::Flexible, 0);
    centred.childAlignment = TextAnchor::UpperCenter;
    GridLayout padded = Cells(GridConstraint::Flexible, 0);
    padded.padding = RectOffset{20, 20, 10, 0};
    GridLayout columnsFirst = Cells(GridConstraint::FixedRowCount, 2);
    columnsFirst.startAxis = LayoutAxis::Vertical;
    // The last column needs no spacing after it, so 320 units hold exactly three: (320 + 10) / 110
    // = 3. A width of 50 would hold none but still gets one. CentredBlock has room for three
    // columns yet counts two, because there are only two children; the 210 wide block starts at 95
    // and its second cell at 205.
    return {
        {"FlexibleFitsColumns", Cells(GridConstraint::Flexible, 0), {330, 400}, 5, {3, 2}, {110, 55, 100, 50}},
        {"FlexibleExactWidth", Cells(GridConstraint::Flexible, 0), {320, 400}, 4, {3, 2}, {0, 55, 100, 50}},
        {"FlexibleTooNarrowStillOneColumn", Cells(GridConstraint::Flexible, 0), {50, 400}, 2, {1, 2}, {0, 55, 100, 50}},
        {"FixedColumns", Cells(GridConstraint::FixedColumnCount, 2), {1000, 400}, 3, {2, 2}, {0, 55, 100, 50}},
        {"FixedRows", Cells(GridConstraint::FixedRowCount, 2), {1000, 400}, 5, {3, 2}, {110, 55, 100, 50}},
        {"ColumnsFirst", columnsFirst, {1000, 400}, 3, {2, 2}, {110, 0, 100, 50}},
        {"CentredBlock", centred, {400, 400}, 2, {2, 1}, {205, 0, 100, 50}},
        {"PaddingNarrowsColumns", padded, {330, 400}, 3, {2, 2}, {20, 65, 100, 50}},
    };
}

class GridLayoutCases : public testing::TestWithParam<GridCase> {};

TEST_P(GridLayoutCases, PlacesCells) {
    const GridCase& c = GetParam();
    EXPECT_EQ(LayoutCalculator::GridShape(c.layout, c.area.x, c.children), c.shape);
    const std::vector<LayoutSlot> slots = LayoutCalculator::Grid(c.layout, c.area, c.children);
    // Calling back() on an empty vector is undefined, so a wrong count must end the test here.
    ASSERT_EQ(slots.size(), static_cast<std::size_t>(c.children));
    EXPECT_EQ(slots.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridLayoutCases, testing::ValuesIn(GridCases()),
                         [](const testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(GridLayout, PreferredHeightGrowsWithRows) {
    const GridLayout layout = Cells(GridConstraint::FixedColumnCount, 3);
    // Seven children in three columns need three rows: 3 * 50 + 2 * 5 = 160. The width 3 * 100 + 2
    // * 10 = 320 stays the same even without children, since the column count is fixed.
    EXPECT_EQ(LayoutCalculator::GridPreferredSize(layout, 0, 7), (Vector2{320, 160}));
    EXPECT_EQ(LayoutCalculator::GridPreferredSize(layout, 0, 0), (Vector2{320, 0}));
}

}  // namespace
}  // namespace engine
