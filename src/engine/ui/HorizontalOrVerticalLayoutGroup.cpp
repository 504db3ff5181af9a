/*
 * Stacks children along the axis given at construction, using LayoutCalculator for the arithmetic.
 * RequestedSize supplies one size per child, and Arrange and PreferredFor turn those sizes into
 * slots or a total. Both read the fields through Settings, so placement and measurement cannot
 * disagree about them.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

StackLayout HorizontalOrVerticalLayoutGroup::Settings() const {
    StackLayout layout;
    layout.axis = axis_;
    layout.padding = padding;
    layout.spacing = spacing;
    layout.childAlignment = childAlignment;
    layout.childControlWidth = childControlWidth;
    layout.childControlHeight = childControlHeight;
    layout.childForceExpandWidth = childForceExpandWidth;
    layout.childForceExpandHeight = childForceExpandHeight;
    return layout;
}

// Starts from the child's current size and replaces just the controlled axes, so an uncontrolled
// axis keeps what the child already has.
Vector2 HorizontalOrVerticalLayoutGroup::RequestedSize(RectTransform& child) {
    const Rect own = child.rect();
    Vector2 size{own.width, own.height};
    // The preferred size is not measured when neither axis would use it.
    if (childControlWidth || childControlHeight) {
        const Vector2 preferred = LayoutUtility::GetPreferredSize(child);
        if (childControlWidth) size.x = preferred.x;
        if (childControlHeight) size.y = preferred.y;
    }
    return size;
}

std::vector<LayoutSlot> HorizontalOrVerticalLayoutGroup::Arrange(Vector2 area, const std::vector<Vector2>& requested) {
    return LayoutCalculator::Stack(Settings(), area, requested);
}

// The width is ignored because a stack never wraps.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredFor(const std::vector<Vector2>& requested, float) {
    return LayoutCalculator::StackPreferredSize(Settings(), requested);
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<float>& inputs) const {
    inputs.insert(inputs.end(), {static_cast<float>(axis_), spacing, childControlWidth ? 1.0f : 0.0f,
                                 childControlHeight ? 1.0f : 0.0f, childForceExpandWidth ? 1.0f : 0.0f,
                                 childForceExpandHeight ? 1.0f : 0.0f});
}

}  // namespace engine
