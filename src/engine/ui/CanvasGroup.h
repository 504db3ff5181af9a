#pragma once

#include "engine/core/Component.h"

namespace engine {

class Transform;

// What a node inherits from the canvas groups on it and above it.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool operator==(const CanvasGroupState&) const = default;

    // This state seen through a group above it.
    CanvasGroupState Under(float groupAlpha, bool groupInteractable, bool groupBlocks) const {
        return {alpha * groupAlpha, interactable && groupInteractable, blocksRaycasts && groupBlocks};
    }
};

// Fades and switches input for a whole subtree: nested groups multiply their alpha
// and AND their flags, up to a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of every enabled group from node up to the root.
    static CanvasGroupState EffectiveState(Transform& node);
};

}  // namespace engine
