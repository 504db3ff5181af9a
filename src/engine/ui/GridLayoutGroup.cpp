/*
 * Lays children out in a grid by handing the component's public settings and the child count to
 * LayoutCalculator. Settings is the one place where the fields become a GridLayout, so arranging
 * and measuring work from the same values.
 */
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

GridLayout GridLayoutGroup::Settings() const {
    GridLayout layout;
    layout.padding = padding;
    layout.cellSize = cellSize;
    layout.spacing = spacing;
    layout.childAlignment = childAlignment;
    layout.startAxis = startAxis;
    layout.constraint = constraint;
    layout.constraintCount = constraintCount;
    return layout;
}

// Cells do not depend on what the children would like.
Vector2 GridLayoutGroup::RequestedSize(RectTransform&) { return Vector2{0, 0}; }

// The requested sizes matter here just for their number, as the cell size is fixed.
std::vector<LayoutSlot> GridLayoutGroup::Arrange(Vector2 area, const std::vector<Vector2>& requested) {
    return LayoutCalculator::Grid(Settings(), area, static_cast<int>(requested.size()));
}

Vector2 GridLayoutGroup::PreferredFor(const std::vector<Vector2>& requested, float width) {
    return LayoutCalculator::GridPreferredSize(Settings(), width, static_cast<int>(requested.size()));
}

// Enums and the count are widened to floats to share one list with the sizes.
void GridLayoutGroup::AppendSettings(std::vector<float>& inputs) const {
    inputs.insert(inputs.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startAxis),
                                 static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

}  // namespace engine
