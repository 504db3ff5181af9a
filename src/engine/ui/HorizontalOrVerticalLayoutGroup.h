#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in one row or one column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // A controlled axis sizes each child to its preferred size; force-expand spreads
    // the spare room over the children.
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    explicit HorizontalOrVerticalLayoutGroup(LayoutAxis axis) : axis_(axis) {}

    Vector2 RequestedSize(RectTransform& child) override;
    std::vector<LayoutSlot> Arrange(Vector2 area, const std::vector<Vector2>& requested) override;
    Vector2 PreferredFor(const std::vector<Vector2>& requested, float width) override;
    void AppendSettings(std::vector<float>& inputs) const override;

private:
    StackLayout Settings() const;

    LayoutAxis axis_;
};

}  // namespace engine
