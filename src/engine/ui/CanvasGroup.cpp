/*
 * Combines group settings by climbing from a node through its parents to the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

CanvasGroupState CanvasGroup::EffectiveState(Transform& node) {
    CanvasGroupState state;
    for (Transform* at = &node; at; at = at->parent()) {
        CanvasGroup* group = at->gameObject().GetComponent<CanvasGroup>();
        if (!group || !IsEnabled(*group)) continue;
        state = state.Under(group->alpha, group->interactable, group->blocksRaycasts);
        // Checked after the group is applied, so its own alpha and flags still count: 0.5 under
        // 0.5 gives 0.25.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

}  // namespace engine
