#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

// Depth-first walk of a UI tree in drawing order (parents before children,
// siblings in order), skipping inactive objects and carrying the combined
// canvas-group state down. enter(node, state) returns false to skip the node's
// children; leave(node, state) follows the children of every entered node.
class CanvasWalker {
public:
    template <typename Enter, typename Leave>
    static void Walk(Transform& root, Enter&& enter, Leave&& leave) {
        if (!root.gameObject().activeInHierarchy()) return;
        Visit(root, StateAbove(root), enter, leave);
    }

private:
    static CanvasGroupState StateAbove(Transform& root) {
        Transform* parent = root.parent();
        return parent ? CanvasGroup::EffectiveState(*parent) : CanvasGroupState{};
    }

    template <typename Enter, typename Leave>
    static void Visit(Transform& node, CanvasGroupState inherited, Enter& enter, Leave& leave) {
        CanvasGroupState state = inherited;
        if (CanvasGroup* group = node.gameObject().template GetComponent<CanvasGroup>(); group && IsEnabled(*group)) {
            state = group->ignoreParentGroups ? CanvasGroupState{}.Under(group->alpha, group->interactable, group->blocksRaycasts)
                                              : inherited.Under(group->alpha, group->interactable, group->blocksRaycasts);
        }
        if (!enter(node, state)) return;
        const int children = ChildCount(node);
        for (int i = 0; i < children; ++i) {
            Transform& child = ChildAt(node, i);
            if (child.gameObject().activeSelf()) Visit(child, state, enter, leave);
        }
        leave(node, state);
    }
};

}  // namespace engine
