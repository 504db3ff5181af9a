/*
 * Gathers the children that take part in layout, has the subclass say what each one asks for and
 * where the slots go, then moves the child rectangles onto those slots. RebuildIfChanged flattens
 * every input into a list of floats and compares it with the list of the last rebuild, so an
 * unchanged group moves nothing. PreferredSize gathers into local vectors and leaves the rebuild
 * buffers alone.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& children) {
    children.clear();
    Transform& own = transform();
    const int count = ChildCount(own);
    for (int i = 0; i < count; ++i) {
        Transform& child = ChildAt(own, i);
        if (LayoutUtility::TakesPart(child)) children.push_back(RectOf(child));
    }
}

Vector2 LayoutGroup::PreferredSize() {
    std::vector<RectTransform*> children;
    CollectChildren(children);
    std::vector<Vector2> requested;
    requested.reserve(children.size());
    for (RectTransform* child : children) requested.push_back(RequestedSize(*child));
    RectTransform* own = RectOf(*this);
    return PreferredFor(requested, own ? own->rect().width : 0);
}

bool LayoutGroup::RebuildIfChanged() {
    RectTransform* own = RectOf(*this);
    if (!own) return false;
    // Checked every frame, so the buffers are kept and only refilled.
    CollectChildren(children_);
    requested_.clear();
    for (RectTransform* child : children_) requested_.push_back(RequestedSize(*child));

    const Rect area = own->rect();
    inputs_.assign({area.width, area.height, padding.left, padding.right, padding.top, padding.bottom,
                    static_cast<float>(childAlignment)});
    AppendSettings(inputs_);
    for (Vector2 size : requested_) {
        inputs_.push_back(size.x);
        inputs_.push_back(size.y);
    }
    // The child pointers are compared too: two children of equal size that trade places give the
    // same floats.
    if (!forced_ && inputs_ == lastInputs_ && children_ == lastChildren_) return false;

    const std::vector<LayoutSlot> slots = Arrange(Vector2{area.width, area.height}, requested_);
    for (std::size_t i = 0; i < children_.size() && i < slots.size(); ++i) Place(*children_[i], slots[i]);
    // Swapping keeps both allocations, so the next check refills the older buffers.
    lastInputs_.swap(inputs_);
    lastChildren_.swap(children_);
    forced_ = false;
    ++rebuilds_;
    return true;
}

void LayoutGroup::Place(RectTransform& child, const LayoutSlot& slot) {
    // Anchored at the group's top-left corner, where slots are measured from.
    child.anchorMin = Vector2{0, 1};
    child.anchorMax = Vector2{0, 1};
    child.sizeDelta = Vector2{slot.width, slot.height};
    // The pivot is what gets positioned, and anchored y grows upwards, hence the minus. A slot at
    // (10, 20) of 100 by 40 with a centred pivot gives (60, -40).
    child.anchoredPosition = Vector2{slot.x + slot.width * child.pivot.x, -(slot.y + slot.height * (1 - child.pivot.y))};
}

}  // namespace engine
