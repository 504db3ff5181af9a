/*
 * Computes slots and preferred sizes for stacks and grids from plain numbers, without touching
 * components. Stack solves its two axes separately: PlaceAlong shares out the room in the stacking
 * direction, and PlaceAcross aligns children one by one in the other. Grid and GridPreferredSize
 * both take their columns and rows from GridShape, so they agree for the same width and child
 * count. Positions start at the left and top padding and grow right and down.
 */
#include "engine/ui/LayoutCalculator.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Relies on the anchors being numbered row by row, three to a row. Index 5 gives column 2 and row
// 1, so the fraction is (1, 0.5): the far side horizontally and the middle vertically.
Vector2 AlignmentFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return Vector2{static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

namespace {

// One axis of a StackLayout, so the placing code need not know whether it handles width or height.
struct AxisRule {
    bool control;
    bool expand;
    float paddingBefore;
    float paddingAfter;
    float alignment;
};

float& Along(LayoutSlot& slot, int axis) { return axis == 0 ? slot.x : slot.y; }
float& SizeAlong(LayoutSlot& slot, int axis) { return axis == 0 ? slot.width : slot.height; }
float Component(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

AxisRule RuleFor(const StackLayout& layout, int axis) {
    const Vector2 fraction = AlignmentFraction(layout.childAlignment);
    if (axis == 0)
        return {layout.childControlWidth, layout.childForceExpandWidth, layout.padding.left,
                layout.padding.right, fraction.x};
    return {layout.childControlHeight, layout.childForceExpandHeight, layout.padding.top,
            layout.padding.bottom, fraction.y};
}

// Children side by side along the stacking axis.
void PlaceAlong(const AxisRule& rule, float area, float spacing, const std::vector<Vector2>& sizes,
                int axis, std::vector<LayoutSlot>& slots) {
    const float inner = area - rule.paddingBefore - rule.paddingAfter;
    const std::size_t n = sizes.size();
    // Needs at least one child: n is unsigned, and n - 1 would wrap at 0. Stack returns early for
    // an empty list.
    float total = spacing * static_cast<float>(n - 1);
    for (Vector2 size : sizes) total += Component(size, axis);
    const float extra = std::max(0.0f, inner - total);

    float cursor = rule.paddingBefore;
    // Without expansion the children move as one block. If they overflow, the difference is
    // negative and alignment decides which side they spill over: at 0.5, half on either side.
    if (!rule.expand) cursor += (inner - total) * rule.alignment;
    // For an area of 300 without padding, spacing 10 and sizes 50 and 100, the total is 160 and
    // the spare 140, so the share is 70. Controlled children become 120 and 170 wide, at 0 and
    // 130, and end exactly at 300.
    const float share = rule.expand ? extra / static_cast<float>(n) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float own = Component(sizes[i], axis);
        const float size = rule.control ? own + share : own;
        // An uncontrolled child keeps its size and is aligned inside its widened cell. In the same
        // example, centred children sit at 35 and 165.
        const float offset = rule.control ? 0.0f : (own + share - size) * rule.alignment;
        Along(slots[i], axis) = cursor + offset;
        SizeAlong(slots[i], axis) = size;
        cursor += own + share + spacing;
    }
}

// Each child alone across the stacking axis.
void PlaceAcross(const AxisRule& rule, float area, const std::vector<Vector2>& sizes, int axis,
                 std::vector<LayoutSlot>& slots) {
    const float inner = area - rule.paddingBefore - rule.paddingAfter;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A child fills the axis just when it is both controlled and expanded; otherwise its
        // requested size stands, even if larger than the area. The floor of 0 covers padding wider
        // than the area.
        const float size = rule.control && rule.expand ? std::max(inner, 0.0f) : Component(sizes[i], axis);
        Along(slots[i], axis) = rule.paddingBefore + (inner - size) * rule.alignment;
        SizeAlong(slots[i], axis) = size;
    }
}

}  // namespace

std::vector<LayoutSlot> LayoutCalculator::Stack(const StackLayout& layout, Vector2 area,
                                                const std::vector<Vector2>& childSizes) {
    std::vector<LayoutSlot> slots(childSizes.size());
    if (childSizes.empty()) return slots;
    const int along = layout.axis == LayoutAxis::Horizontal ? 0 : 1;
    const int across = 1 - along;
    PlaceAlong(RuleFor(layout, along), Component(area, along), layout.spacing, childSizes, along, slots);
    PlaceAcross(RuleFor(layout, across), Component(area, across), childSizes, across, slots);
    return slots;
}

Vector2 LayoutCalculator::StackPreferredSize(const StackLayout& layout, const std::vector<Vector2>& childSizes) {
    const int along = layout.axis == LayoutAxis::Horizontal ? 0 : 1;
    float sum = 0, widest = 0;
    for (Vector2 size : childSizes) {
        sum += Component(size, along);
        widest = std::max(widest, Component(size, 1 - along));
    }
    // Spacing lies between children, so three children add two gaps. An empty stack skips this and
    // prefers its padding alone.
    if (!childSizes.empty()) sum += layout.spacing * static_cast<float>(childSizes.size() - 1);
    const float horizontalPadding = layout.padding.left + layout.padding.right;
    const float verticalPadding = layout.padding.top + layout.padding.bottom;
    if (along == 0) return Vector2{sum + horizontalPadding, widest + verticalPadding};
    return Vector2{widest + horizontalPadding, sum + verticalPadding};
}

// Returns columns in x and rows in y. There is at least one column, which keeps later divisions
// valid, while rows are 0 when there are no children.
Vector2 LayoutCalculator::GridShape(const GridLayout& layout, float areaWidth, int childCount) {
    const int n = std::max(childCount, 0);
    int columns = 1;
    switch (layout.constraint) {
    case GridConstraint::FixedColumnCount:
        columns = std::max(layout.constraintCount, 1);
        break;
    case GridConstraint::FixedRowCount: {
        const int rows = std::max(layout.constraintCount, 1);
        // Rounds up so that the children fit in the given rows: 7 children in 3 rows need (7 + 2)
        // / 3 = 3 columns.
        columns = std::max((n + rows - 1) / rows, 1);
        break;
    }
    case GridConstraint::Flexible: {
        const float inner = areaWidth - layout.padding.left - layout.padding.right;
        const float step = layout.cellSize.x + layout.spacing.x;
        // The last column has no gap after it, so one spacing is added before dividing by the
        // step. An inner width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The
        // small addition keeps rounding error from losing a column that fits exactly.
        columns = step > 0 ? static_cast<int>(std::floor((inner + layout.spacing.x + 0.001f) / step)) : 1;
        columns = std::max(columns, 1);
        break;
    }
    }
    // Unused columns are dropped, so that alignment works on the width the cells really take.
    if (n > 0) columns = std::min(columns, n);
    const int rows = n > 0 ? (n + columns - 1) / columns : 0;
    return Vector2{static_cast<float>(columns), static_cast<float>(rows)};
}

std::vector<LayoutSlot> LayoutCalculator::Grid(const GridLayout& layout, Vector2 area, int childCount) {
    std::vector<LayoutSlot> slots(static_cast<std::size_t>(std::max(childCount, 0)));
    if (slots.empty()) return slots;
    const Vector2 shape = GridShape(layout, area.x, childCount);
    const int columns = static_cast<int>(shape.x);
    const int rows = static_cast<int>(shape.y);
    const float blockWidth = shape.x * layout.cellSize.x + (shape.x - 1) * layout.spacing.x;
    const float blockHeight = shape.y * layout.cellSize.y + (shape.y - 1) * layout.spacing.y;
    const Vector2 fraction = AlignmentFraction(layout.childAlignment);
    const float innerWidth = area.x - layout.padding.left - layout.padding.right;
    const float innerHeight = area.y - layout.padding.top - layout.padding.bottom;
    // The block of cells is aligned as a whole: 320 wide in an inner width of 400 and centred, it
    // starts 40 after the left padding.
    const float startX = layout.padding.left + (innerWidth - blockWidth) * fraction.x;
    const float startY = layout.padding.top + (innerHeight - blockHeight) * fraction.y;
    for (int i = 0; i < childCount; ++i) {
        const bool byRow = layout.startAxis == LayoutAxis::Horizontal;
        // With 5 children in 3 columns and 2 rows, child 4 goes to column 1, row 1 when filling by
        // rows, and to column 2, row 0 when filling by columns.
        const int column = byRow ? i % columns : i / rows;
        const int row = byRow ? i / columns : i % rows;
        LayoutSlot& slot = slots[static_cast<std::size_t>(i)];
        slot.x = startX + static_cast<float>(column) * (layout.cellSize.x + layout.spacing.x);
        slot.y = startY + static_cast<float>(row) * (layout.cellSize.y + layout.spacing.y);
        slot.width = layout.cellSize.x;
        slot.height = layout.cellSize.y;
    }
    return slots;
}

Vector2 LayoutCalculator::GridPreferredSize(const GridLayout& layout, float areaWidth, int childCount) {
    const Vector2 shape = GridShape(layout, areaWidth, childCount);
    const float width = shape.x > 0 ? shape.x * layout.cellSize.x + (shape.x - 1) * layout.spacing.x : 0;
    // With no rows, the formula would give minus one spacing, so the height is just the padding.
    const float height = shape.y > 0 ? shape.y * layout.cellSize.y + (shape.y - 1) * layout.spacing.y : 0;
    return Vector2{width + layout.padding.left + layout.padding.right,
                   height + layout.padding.top + layout.padding.bottom};
}

}  // namespace engine

