/*
 * Works out where a rectangle sits from its parent's rectangle and its anchors, and keeps
 * localPosition and anchoredPosition in agreement. Sizes are computed on demand by going up
 * through ParentRect, so a change in an ancestor shows at the next read. The two parent-change
 * hooks work as a pair around a reparenting: the first saves the size that the second needs when
 * the world placement is kept.
 */
#include "engine/core/RectTransform.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
    const Rect area = ParentRect();
    // With anchors 0 and 1 and pivot 0.5 the anchor is 0.5; in a parent 200 wide starting at -100
    // that gives -100 + 200 * 0.5 = 0.
    const Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return area.position() + Vector2::Scale(area.size(), anchor);
}

void RectTransform::Sync() const {
    // The object is never const itself: placement reads settle the two views.
    auto& self = const_cast<RectTransform&>(*this);
    const Vector2 local{localPosition.x, localPosition.y};
    // A difference from the last derived value means localPosition was written directly, and that
    // write then wins over anchoredPosition.
    if (!(local == derivedLocal_)) self.anchoredPosition = local - AnchorReference();
    const Vector2 placed = AnchorReference() + anchoredPosition;
    self.localPosition.x = placed.x;
    self.localPosition.y = placed.y;
    derivedLocal_ = placed;
}

Vector3 RectTransform::EffectiveLocalPosition() const {
    Sync();
    return localPosition;
}

Rect RectTransform::rect() const {
    const Vector2 size = Vector2::Scale(ParentRect().size(), anchorMax - anchorMin) + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentRect().size();
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect area = rect();
    corners[0] = Vector3{area.xMin(), area.yMin(), 0};
    corners[1] = Vector3{area.xMin(), area.yMax(), 0};
    corners[2] = Vector3{area.xMax(), area.yMax(), 0};
    corners[3] = Vector3{area.xMax(), area.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

Vector2 RectTransform::offsetMin() const {
    Sync();
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    Sync();
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// Moves the lower-left edges while the upper-right ones stay. With pivot 0.5, size 100 and
// anchoredPosition 0, a change of 10 gives size 90 and anchoredPosition 5, so the far edge is
// still at 5 + 45 = 50.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vector2::Scale(change, Vector2::One() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2::Scale(change, pivot);
}

// Has to run while the old parent is still set, since position and size are both taken from its
// rectangle.
void RectTransform::BeforeParentChange() {
    Sync();
    sizeBeforeReparent_ = rect().size();
}

void RectTransform::AfterParentChange(bool keepWorld) {
    if (keepWorld) {
        // Keep the rectangle's size and place its anchors' reference under the new parent.
        const Vector2 parentSize = ParentRect().size();
        sizeDelta = sizeBeforeReparent_ - Vector2::Scale(parentSize, anchorMax - anchorMin);
        const Vector2 local{localPosition.x, localPosition.y};
        anchoredPosition = local - AnchorReference();
        // Recorded as derived, so the next Sync does not take this position for a direct write.
        derivedLocal_ = local;
    } else {
        // The anchored placement persists; local x/y follow the new parent.
        derivedLocal_ = Vector2{localPosition.x, localPosition.y};
    }
}

}  // namespace engine
