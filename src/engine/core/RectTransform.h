#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A Transform that places a rectangle relative to its parent's rectangle:
// size = parent size * (anchorMax - anchorMin) + sizeDelta, and the pivot
// sits at the anchor reference point (the anchors interpolated by the pivot)
// plus anchoredPosition. anchoredPosition is the placement that persists;
// localPosition x/y follow it (a write to localPosition moves anchoredPosition
// at the next placement reading). A parent that is not a RectTransform counts
// as a zero-size rectangle at its origin.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // Edges of the rectangle relative to its anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

protected:
    Vector3 EffectiveLocalPosition() const override;
    void BeforeParentChange() override;
    void AfterParentChange(bool keepWorld) override;

private:
    friend class GameObject;

    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Applies a direct write of localPosition to anchoredPosition, then
    // derives localPosition x/y from the anchors.
    void Sync() const;

    // The localPosition x/y last derived, to notice direct writes.
    mutable Vector2 derivedLocal_{0, 0};
    Vector2 sizeBeforeReparent_{0, 0};
};

}  // namespace engine
