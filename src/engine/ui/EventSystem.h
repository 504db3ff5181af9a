#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

struct Touch;

// Turns touches into pointer events on the UI: a press goes to the top-most
// raycast target whose canvas groups all block raycasts; a target under a
// non-interactable group swallows it. A click needs down and up on the same
// receiver with no move beyond pixelDragThreshold in between.
class EventSystem : public Component {
public:
    // The enabled event system (the last one enabled), or null.
    static EventSystem* current();

    int pixelDragThreshold = 10;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the previous object (ending an edit) and selects the new one.
    void SetSelectedGameObject(GameObject* selected);
    // Whether a pointer with this id (a touch's fingerId) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = 0);

    // Every raycast target under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // The nearest object at or above start with an enabled receiver of I.
    template <typename I>
    static GameObject* GetEventHandler(GameObject* start) {
        for (GameObject* at = start; at; at = ParentObject(*at))
            if (FindHandler<I>(*at)) return at;
        return nullptr;
    }

    // Runs call on target's receiver of I; false when it has none.
    template <typename I, typename Call>
    static bool Execute(GameObject* target, Call call) {
        if (!target) return false;
        I* handler = FindHandler<I>(*target);
        if (!handler) return false;
        call(*handler);
        return true;
    }

private:
    template <typename I>
    static I* FindHandler(GameObject& object) {
        if (!object.activeInHierarchy()) return nullptr;
        I* handler = object.GetComponent<I>();
        if (!handler) return nullptr;
        auto* component = dynamic_cast<Component*>(handler);
        return component && IsEnabled(*component) ? handler : nullptr;
    }

    void ProcessTouch(const Touch& touch);
    void Press(PointerEventData& pointer);
    void Move(PointerEventData& pointer);
    void Release(PointerEventData& pointer, bool canceled);
    RaycastResult TopHit(Vector2 screenPoint);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
