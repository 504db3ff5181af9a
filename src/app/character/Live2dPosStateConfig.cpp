/*
 * Maps a placement state to its preset and forwards reads and writes to it. Both public methods go
 * through PresetOf, so a new state needs its case added there alone.
 */
#include "app/character/Live2dPosStateConfig.h"

namespace app {

namespace {

// The preset state selects, or null; Config is the table, const or not.
template <typename Config>
auto PresetOf(Config& config, Live2dPosState state) -> decltype(&config.CenterPos) {
    // For a const config the return type becomes a pointer to const, which lets the const
    // ApplyData share this lookup with SetData.
    switch (state) {
    case Live2dPosState::Center:
        return &config.CenterPos;
    case Live2dPosState::Corner:
        return &config.CornerPos;
    case Live2dPosState::Head:
        return &config.SWFacePos;
    case Live2dPosState::UpBody:
        return &config.SWUpBodyPos;
    case Live2dPosState::BottomBody:
        return &config.SWBottomBodyPos;
    case Live2dPosState::Global:
        return &config.SWGlobalPos;
    case Live2dPosState::Hide:
        return &config.HidePos;
    }
    // Reached by a number outside the enumerators, such as 6; callers then do nothing.
    return nullptr;
}

}  // namespace

void Live2dPosStateConfig::ApplyData(Live2dPosState state, engine::Transform& trans) const {
    if (const Live2dPosStateData* preset = PresetOf(*this, state))
        preset->ApplyData(trans);
}

void Live2dPosStateConfig::SetData(Live2dPosState state, const engine::Transform& trans) {
    if (Live2dPosStateData* preset = PresetOf(*this, state))
        preset->SetData(trans);
}

}  // namespace app
