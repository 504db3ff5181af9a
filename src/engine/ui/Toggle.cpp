/*
 * Switches on and off by click or by call and keeps its group in step. Each change of state asked
 * of the toggle meets in Set, which settles it with the group before showing the mark and
 * reporting. Joining a group while on turns the others off.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Start() { ShowMark(); }

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
    group_ = group ? Ref<ToggleGroup>(*group) : Ref<ToggleGroup>();
    if (group) {
        group->RegisterToggle(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // Kept because the group may put the state back: if the last toggle on may not go off, both
    // values end up true and nothing is reported.
    const bool before = isOn_;
    // Written before the group is asked, so AnyTogglesOn no longer counts this toggle when it is
    // going off.
    isOn_ = on;
    if (ToggleGroup* group = group_.Get()) {
        // The last toggle on in a group that needs one cannot go off.
        if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
            isOn_ = true;
            group->NotifyToggleOn(*this, notify);
        }
    }
    ShowMark();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* mark = graphic.Get()) mark->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!gameObject().activeInHierarchy() || !enabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
