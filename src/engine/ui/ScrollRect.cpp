/*
 * Scrolls a content rectangle behind a view by drag, inertia, spring or a normalized position.
 * UpdateBounds measures both rectangles in the view's space, and CalculateOffset derives from
 * those bounds how far the content must move to cover the view again. Drag handlers position the
 * content directly, while LateUpdate moves it after release, measures its speed during a drag and
 * reports changes. Since the offsets rest on stored bounds, these must be refreshed after the
 * content moves and before the next calculation.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

namespace {

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards target, as the usual game engines define it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True once the step has passed the target. The value then stops exactly there and the speed
    // becomes zero, so the spring does not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

bool SameVector(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never gets there, so pulling grows harder with distance.
    // 100 units past the edge of a 200-unit view yields about 43. The sign follows the input.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::ViewRect() {
    if (RectTransform* view = viewport.Get()) return view;
    return RectOf(*this);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* moved = content.Get();
    if (!view) return;
    const Rect viewArea = view->rect();
    viewBounds_ = Bounds{Vector2{viewArea.x, viewArea.y}, Vector2{viewArea.x + viewArea.width, viewArea.y + viewArea.height}};
    if (!moved) {
        // Equal bounds mean no gap and nothing hidden, so the other methods need no special case
        // for missing content.
        contentBounds_ = viewBounds_;
        return;
    }
    std::array<Vector3, 4> corners{};
    // Going through world corners takes in the content's own scale and rotation; the result is the
    // upright box around it in view space.
    moved->GetWorldCorners(corners.data());
    Bounds bounds;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 local = view->InverseTransformPoint(corners[i]);
        const Vector2 point{local.x, local.y};
        // The first corner seeds the box; starting from the default bounds could wrongly include
        // the origin.
        if (i == 0) bounds.min = bounds.max = point;
        bounds.min = Vector2{std::min(bounds.min.x, point.x), std::min(bounds.min.y, point.y)};
        bounds.max = Vector2{std::max(bounds.max.x, point.x), std::max(bounds.max.y, point.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Vector2 viewSize = viewBounds_.size();
    for (int axis = 0; axis < 2; ++axis) {
        const float size = AxisOf(bounds.max, axis) - AxisOf(bounds.min, axis);
        const float excess = AxisOf(viewSize, axis) - size;
        if (excess <= 0) continue;
        // The box grows away from the pivot. In a view from 0 to 100, content from 60 to 100 with
        // pivot 1 has an excess of 60, so the centre goes from 80 to 50 and the box becomes 0 to
        // 100, its top edge unmoved.
        const float centre = (AxisOf(bounds.min, axis) + AxisOf(bounds.max, axis)) / 2 -
                             excess * (AxisOf(moved->pivot, axis) - 0.5f);
        AxisOf(bounds.min, axis) = centre - AxisOf(viewSize, axis) / 2;
        AxisOf(bounds.max, axis) = centre + AxisOf(viewSize, axis) / 2;
    }
    contentBounds_ = bounds;
}

// Returns the correction to add after moving by delta; zero means the view stays covered. With a
// view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap at the low side and
// gives -20. UpdateBounds makes the content at least view-sized, so an axis has a gap on one side
// at most.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewBounds_.min.x) offset.x = viewBounds_.min.x - min.x;
        else if (max.x < viewBounds_.max.x) offset.x = viewBounds_.max.x - max.x;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < viewBounds_.max.y) offset.y = viewBounds_.max.y - max.y;
        else if (min.y > viewBounds_.min.y) offset.y = viewBounds_.min.y - min.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    // A switched-off axis keeps its present value, whatever the caller computed for it.
    if (!horizontal) position.x = moved->anchoredPosition.x;
    if (!vertical) position.y = moved->anchoredPosition.y;
    if (SameVector(position, moved->anchoredPosition)) return;
    moved->anchoredPosition = position;
    UpdateBounds();
}

// Content that is still gliding is halted before the drag starts.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2{0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    // On an early return dragging_ is left unset, and OnDrag then ignores the moves that follow.
    if (!view || !content || !IsEnabled(*this)) return;
    UpdateBounds();
    pointerStart_ = Vector2{0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera(),
                                                             pointerStart_);
    // OnDrag works from these two starting points rather than from per-event deltas, so clamping
    // and rounding do not add up over a drag.
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!dragging_ || !view || !content) return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.pressEventCamera(), cursor))
        return;
    UpdateBounds();
    Vector2 position{contentStart_.x + cursor.x - pointerStart_.x, contentStart_.y + cursor.y - pointerStart_.y};
    // The stored bounds describe the content where it is now, so the offset is asked for the step
    // from there to the wanted position.
    const Vector2 offset = CalculateOffset(
        Vector2{position.x - content->anchoredPosition.x, position.y - content->anchoredPosition.y});
    position = Vector2{position.x + offset.x, position.y + offset.y};
    if (movementType == MovementType::Elastic) {
        // The position has just been pulled fully back to the edge; subtracting the damped
        // distance lets part of the overshoot show. An offset of -100 in a 200-unit view leaves
        // the content about 43 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

// Works in three stages: move the released content, or measure the speed of dragged content, then
// compare with the last frame and notify. The order matters because the comparison must see this
// frame's final position.
void ScrollRect::LateUpdate() {
    RectTransform* moved = content.Get();
    if (!moved) return;
    UpdateBounds();
    const float deltaTime = static_cast<float>(Time::unscaledDeltaTime());
    const Vector2 offset = CalculateOffset(Vector2{0, 0});
    // Content at rest inside its limits skips this step altogether.
    if (!dragging_ && deltaTime > 0 && (!SameVector(offset, Vector2{0, 0}) || !SameVector(velocity_, Vector2{0, 0}))) {
        Vector2 position = moved->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = AxisOf(velocity_, axis);
            if (movementType == MovementType::Elastic && AxisOf(offset, axis) != 0) {
                float& at = AxisOf(position, axis);
                // The offset leads to the edge, so the spring's target is the present value plus
                // the offset. The release speed carries over into it.
                at = SmoothDamp(at, at + AxisOf(offset, axis), speed, elasticity, deltaTime);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, and the power
                // makes it independent of the frame rate. At 0.25, half the speed is left after
                // half a second.
                speed *= std::pow(decelerationRate, deltaTime);
                // The decay alone would never reach zero, so speeds below one unit per second are
                // cut off.
                if (std::fabs(speed) < 1) speed = 0;
                AxisOf(position, axis) += speed * deltaTime;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Inertia may have carried the content past an edge in this frame; the step is
            // corrected before it is applied.
            const Vector2 clamp = CalculateOffset(
                Vector2{position.x - moved->anchoredPosition.x, position.y - moved->anchoredPosition.y});
            position = Vector2{position.x + clamp.x, position.y + clamp.y};
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && deltaTime > 0) {
        const Vector2 now = moved->anchoredPosition;
        // Smooths uneven pointer input: a frame of 0.02 seconds moves the speed a fifth of the way
        // to the measured one, and frames of 0.1 seconds or longer take it over entirely.
        const float blend = std::min(1.0f, deltaTime * 10);
        for (int axis = 0; axis < 2; ++axis) {
            // previousPosition_ still holds the last frame's value here, as it is overwritten only
            // further down.
            const float measured = (AxisOf(now, axis) - AxisOf(previousPosition_, axis)) / deltaTime;
            AxisOf(velocity_, axis) += (measured - AxisOf(velocity_, axis)) * blend;
        }
    }
    const bool changed = !SameVector(moved->anchoredPosition, previousPosition_) ||
                        !SameVector(contentBounds_.min, previousContentBounds_.min) ||
                        !SameVector(contentBounds_.max, previousContentBounds_.max) ||
                        !SameVector(viewBounds_.min, previousViewBounds_.min) ||
                        !SameVector(viewBounds_.max, previousViewBounds_.max);
    // Stored before the event is raised, so a listener that moves the content causes another
    // notification in the next LateUpdate.
    previousPosition_ = moved->anchoredPosition;
    previousContentBounds_ = contentBounds_;
    previousViewBounds_ = viewBounds_;
    if (changed) onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 result{0, 0};
    const Vector2 contentSize = contentBounds_.size();
    const Vector2 viewSize = viewBounds_.size();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = AxisOf(contentSize, axis) - AxisOf(viewSize, axis);
        // How far the content reaches beyond the view's low edge. With a view from 0 to 100 and
        // content from -50 to 250, that is 50 of 200 hidden units, or 0.25. So 0 aligns the left
        // or bottom edges and 1 the right or top ones.
        const float past = AxisOf(viewBounds_.min, axis) - AxisOf(contentBounds_.min, axis);
        // With nothing hidden the division would be by zero or near it, so the answer is just 0 or
        // 1.
        if (hidden <= 0.001f) AxisOf(result, axis) = past > 0.001f ? 1.0f : 0.0f;
        else AxisOf(result, axis) = past / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

// The inverse of normalizedPosition for one axis: 0.25 with 200 hidden units puts the content's
// low edge 50 below the view's. The value is not clamped, and the position is written directly, so
// it also moves an axis that is switched off for dragging.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    UpdateBounds();
    const float hidden = AxisOf(contentBounds_.size(), axis) - AxisOf(viewBounds_.size(), axis);
    const float wantedMin = AxisOf(viewBounds_.min, axis) - value * hidden;
    Vector2 position = moved->anchoredPosition;
    AxisOf(position, axis) += wantedMin - AxisOf(contentBounds_.min, axis);
    moved->anchoredPosition = position;
    // Leftover speed would carry the content away from the requested place in the next LateUpdate.
    AxisOf(velocity_, axis) = 0;
    UpdateBounds();
}

}  // namespace engine
