#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, also at least one
// once any is on (the on toggle cannot be clicked off).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Start() override;
    void OnDestroy() override;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With allowSwitchOff false and none on, turns the first on; with several on,
    // keeps the first.
    void EnsureValidState();

private:
    std::vector<Toggle*> Live() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
