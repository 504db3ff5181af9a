#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in equal cells, row by row (or column by column), as many columns as fit
// unless the count of columns or rows is fixed.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    LayoutAxis startAxis = LayoutAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

protected:
    Vector2 RequestedSize(RectTransform& child) override;
    std::vector<LayoutSlot> Arrange(Vector2 area, const std::vector<Vector2>& requested) override;
    Vector2 PreferredFor(const std::vector<Vector2>& requested, float width) override;
    void AppendSettings(std::vector<float>& inputs) const override;

private:
    GridLayout Settings() const;
};

}  // namespace engine
