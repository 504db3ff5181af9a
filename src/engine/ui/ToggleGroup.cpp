/*
 * Holds references to its toggles and turns the others off when one goes on. Toggle::SetGroup
 * registers and unregisters, keeping both sides of the link matched. References to dead toggles
 * are skipped by Live and erased at the next registration or removal.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnDestroy() {
    // Clears the link directly, since Toggle::SetGroup would call back into UnregisterToggle.
    for (Toggle* toggle : Live()) toggle->group_ = Ref<ToggleGroup>();
    toggles_.clear();
}

std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& toggle : toggles_)
        if (Toggle* alive = toggle.Get()) live.push_back(alive);
    return live;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& entry) { return !entry; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& entry) { return entry.Get() == &toggle; }))
        toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& entry) { return !entry || entry.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Live returns a separate list, so a listener that registers or unregisters a toggle does not
    // disturb this loop.
    for (Toggle* other : Live()) {
        if (other == &toggle || !other->isOn()) continue;
        // Written directly because Toggle::Set would ask the group again.
        other->isOn_ = false;
        other->ShowMark();
        if (notify) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    const std::vector<Toggle*> live = Live();
    return std::any_of(live.begin(), live.end(), [](const Toggle* toggle) { return toggle->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : Live())
        if (toggle->isOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Toggle::Set refuses to turn the last one off while this is false, so it is lifted for the
    // loop and then restored.
    allowSwitchOff = true;
    for (Toggle* toggle : Live()) toggle->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> live = Live();
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty() && !allowSwitchOff && !live.empty()) {
        live.front()->SetIsOn(true);
        return;
    }
    // Registration order decides: with the second and third on, the second stays on.
    if (on.size() > 1) NotifyToggleOn(*on.front());
}

}  // namespace engine
