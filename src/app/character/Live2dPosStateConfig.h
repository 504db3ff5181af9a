#pragma once

#include "app/character/Live2dPosState.h"
#include "app/character/Live2dPosStateData.h"

namespace app {

// The character's placement presets, one per state that has one.
struct Live2dPosStateConfig {
    Live2dPosStateData CenterPos;
    Live2dPosStateData CornerPos;
    Live2dPosStateData SWFacePos;
    Live2dPosStateData SWUpBodyPos;
    Live2dPosStateData SWBottomBodyPos;
    Live2dPosStateData SWGlobalPos;
    Live2dPosStateData HidePos;

    // A state without a preset leaves trans as it is.
    void ApplyData(Live2dPosState state, engine::Transform& trans) const;
    // A state without a preset changes nothing.
    void SetData(Live2dPosState state, const engine::Transform& trans);
};

}  // namespace app
