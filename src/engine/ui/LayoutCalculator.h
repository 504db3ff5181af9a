#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace engine {

// Fraction of the free space placed before the content: x from the left, y from the top.
Vector2 AlignmentFraction(TextAnchor anchor);

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// A child's place inside its parent's rectangle, measured from the parent's top-left
// corner with y growing downwards (the order in which layout groups fill).
struct LayoutSlot {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const LayoutSlot&) const = default;
};

enum class LayoutAxis { Horizontal, Vertical };

struct StackLayout {
    LayoutAxis axis = LayoutAxis::Vertical;
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridLayout {
    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    LayoutAxis startAxis = LayoutAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

// The arithmetic of the layout groups, apart from the objects they move.
class LayoutCalculator {
public:
    // childSizes: what each child asks for (its preferred size on a controlled axis,
    // its current size otherwise).
    static std::vector<LayoutSlot> Stack(const StackLayout& layout, Vector2 area,
                                         const std::vector<Vector2>& childSizes);
    static Vector2 StackPreferredSize(const StackLayout& layout, const std::vector<Vector2>& childSizes);

    static std::vector<LayoutSlot> Grid(const GridLayout& layout, Vector2 area, int childCount);
    static Vector2 GridPreferredSize(const GridLayout& layout, float areaWidth, int childCount);
    // Columns and rows the grid uses for childCount children in an area this wide.
    static Vector2 GridShape(const GridLayout& layout, float areaWidth, int childCount);
};

}  // namespace engine
