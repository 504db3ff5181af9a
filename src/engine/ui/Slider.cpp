/*
 * Turns a press or drag into a position from 0 to 1 along the track, that position into a value,
 * and the value back into anchors for the fill and the handle. Pointer input goes through
 * UpdateDrag and SetNormalizedValue into Set, which clamps, updates the visuals and then reports.
 * The range setters send the current value through Set as well. A drag relies on the press before
 * it, which leaves the grab offset that UpdateDrag subtracts.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

void Slider::Start() { UpdateVisuals(); }

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    // Set returns early when the value still fits, yet its place in the new range has moved: 5
    // goes from 0.5 to 0.25 along the track when the maximum goes from 10 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // A range given upside down still clamps (std::clamp would be undefined).
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float clamped = std::clamp(value, low, high);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (wholeNumbers_) clamped = std::round(clamped);
    return clamped;
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    // Compared after clamping, so pushing past an end already reached does nothing, and a
    // whole-number drag reports only when it arrives at another number.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start of the track. An upside-down
    // range works: from 10 to 0, a value of 2 gives -8 / -10 = 0.8.
    if (maxValue_ == minValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    // Measured from the left or bottom whatever the direction: right to left, a normalized value
    // of 0.3 puts the handle at 0.7 and fills from 0.7 to 1.
    const float at = reversed() ? 1 - normalizedValue() : normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 anchorMin = fill->anchorMin, anchorMax = fill->anchorMax;
        // These refer to the local copies, so only the anchors along the slider's axis change and
        // the other pair is written back as it was read.
        float& from = axis() == 0 ? anchorMin.x : anchorMin.y;
        float& to = axis() == 0 ? anchorMax.x : anchorMax.y;
        from = reversed() ? at : 0;
        to = reversed() ? 1 : at;
        fill->anchorMin = anchorMin;
        fill->anchorMax = anchorMax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 anchorMin = handle->anchorMin, anchorMax = handle->anchorMax;
        (axis() == 0 ? anchorMin.x : anchorMin.y) = at;
        (axis() == 0 ? anchorMax.x : anchorMax.y) = at;
        handle->anchorMin = anchorMin;
        handle->anchorMax = anchorMax;
    }
}

// The handle's parent comes first because the handle's anchors are fractions of that rectangle, so
// the pointer is measured in the space the handle is placed in. The fill's parent and then the
// slider's own rectangle stand in for it.
RectTransform* Slider::TrackRect() {
    if (RectTransform* handle = handleRect.Get())
        if (RectTransform* parent = RectOf(handle->gameObject().transform().parent())) return parent;
    if (RectTransform* fill = fillRect.Get())
        if (RectTransform* parent = RectOf(fill->gameObject().transform().parent())) return parent;
    return RectOf(*this);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // Cleared first so that a press off the handle does not use the offset of an earlier grab.
    grabOffset_ = Vector2{0, 0};
    RectTransform* handle = handleRect.Get();
    Camera* camera = eventData.pressEventCamera();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, camera)) {
        // Grabbing the handle keeps it under the finger where it was touched.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, camera, local)) {
            const Rect area = handle->rect();
            // Offset from the handle's centre: with area.x = -10 and width 20, a touch at local.x
            // = 4 stores 4, which UpdateDrag later takes off.
            grabOffset_ = Vector2{local.x - (area.x + area.width / 2), local.y - (area.y + area.height / 2)};
        }
        // Touching the handle alone leaves the value as it is; it changes only once a drag
        // follows.
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* track = TrackRect();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    const Rect area = track->rect();
    const float length = axis() == 0 ? area.width : area.height;
    // A track without length has no positions to map and would divide by zero.
    if (length <= 0) return;
    const float along = axis() == 0 ? local.x - grabOffset_.x - area.x : local.y - grabOffset_.y - area.y;
    // With area.x = -100, width 200 and no grab offset, local.x = 50 gives 150 / 200 = 0.75. Right
    // to left that becomes 0.25.
    const float at = std::clamp(along / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - at : at);
}

}  // namespace engine
