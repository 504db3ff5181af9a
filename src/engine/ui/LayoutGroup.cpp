#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::Children() {
    std::vector<RectTransform*> children;
    Transform& own = transform();
    const int count = ChildCount(own);
    for (int i = 0; i < count; ++i) {
        Transform& child = ChildAt(own, i);
        if (LayoutUtility::TakesPart(child)) children.push_back(RectOf(child));
    }
    return children;
}

Vector2 LayoutGroup::PreferredSize() {
    std::vector<Vector2> requested;
    for (RectTransform* child : Children()) requested.push_back(RequestedSize(*child));
    RectTransform* own = RectOf(*this);
    return PreferredFor(requested, own ? own->rect().width : 0);
}

bool LayoutGroup::RebuildIfChanged() {
    RectTransform* own = RectOf(*this);
    if (!own) return false;
    const std::vector<RectTransform*> children = Children();
    std::vector<Vector2> requested;
    requested.reserve(children.size());
    for (RectTransform* child : children) requested.push_back(RequestedSize(*child));

    const Rect area = own->rect();
    std::vector<float> inputs{area.width, area.height, padding.left, padding.right, padding.top, padding.bottom,
                              static_cast<float>(childAlignment)};
    AppendSettings(inputs);
    for (Vector2 size : requested) {
        inputs.push_back(size.x);
        inputs.push_back(size.y);
    }
    if (!forced_ && inputs == lastInputs_ && children == lastChildren_) return false;

    const std::vector<LayoutSlot> slots = Arrange(Vector2{area.width, area.height}, requested);
    for (std::size_t i = 0; i < children.size() && i < slots.size(); ++i) Place(*children[i], slots[i]);
    lastInputs_ = std::move(inputs);
    lastChildren_ = children;
    forced_ = false;
    ++rebuilds_;
    return true;
}

void LayoutGroup::Place(RectTransform& child, const LayoutSlot& slot) {
    // Anchored at the group's top-left corner, where slots are measured from.
    child.anchorMin = Vector2{0, 1};
    child.anchorMax = Vector2{0, 1};
    child.sizeDelta = Vector2{slot.width, slot.height};
    child.anchoredPosition = Vector2{slot.x + slot.width * child.pivot.x, -(slot.y + slot.height * (1 - child.pivot.y))};
}

}  // namespace engine
