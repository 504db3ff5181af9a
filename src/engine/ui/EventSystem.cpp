/*
 * Keeps one PointerEventData per finger from touch down to release and drives it through Press,
 * Move and Release. Each stage raycasts the canvases, then calls handlers on objects found by
 * climbing from the hit. The press and drag receivers are chosen once, at the press, and later
 * events go to them wherever the finger is. Selection is shared by all pointers and changes at
 * each press.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {
Ref<EventSystem> currentSystem;

float DistanceBetween(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

EventSystem* EventSystem::current() { return currentSystem.Get(); }

void EventSystem::OnEnable() { currentSystem = Ref<EventSystem>(*this); }

void EventSystem::OnDisable() {
    // Only the current system clears the reference, so disabling an older one leaves a newer one
    // in place. This also makes the repeat call from OnDestroy harmless.
    if (currentSystem.Get() == this) currentSystem = Ref<EventSystem>();
}

void EventSystem::OnDestroy() { OnDisable(); }

void EventSystem::Update() {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) ProcessTouch(Input::GetTouch(i));
}

void EventSystem::ProcessTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        // Starts from fresh data, so nothing left from an earlier touch with the same id carries
        // over.
        PointerEventData& pointer = pointers_[touch.fingerId] = PointerEventData{};
        pointer.pointerId = touch.fingerId;
        pointer.position = touch.position;
        Press(pointer);
        return;
    }
    auto found = pointers_.find(touch.fingerId);
    // A touch whose start wasn't seen here has no press data, so its later phases are ignored.
    if (found == pointers_.end()) return;
    PointerEventData& pointer = found->second;
    // Taken before position is overwritten, since it is the step from the previous position.
    pointer.delta = Vector2{touch.position.x - pointer.position.x, touch.position.y - pointer.position.y};
    pointer.position = touch.position;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // The entry is erased before the handlers run, so they get a copy, and
        // IsPointerOverGameObject already answers false for this id.
        PointerEventData released = pointer;
        pointers_.erase(found);
        Release(released, touch.phase == TouchPhase::Canceled);
        return;
    }
    Move(pointer);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : Canvas::RootCanvases(gameObject().scene()))
        GraphicRaycaster::Raycast(*canvas, screenPoint, hits);
    // Canvas order outranks depth: a hit at order 1, depth 0 comes before one at order 0, depth 9.
    // Full ties keep the order in which the raycasts added them.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

RaycastResult EventSystem::TopHit(Vector2 screenPoint) {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) {
        // A miss still reports where it was tested, with no object set.
        RaycastResult none;
        none.screenPosition = screenPoint;
        return none;
    }
    return hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.pointerCurrentRaycast.gameObject;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    // While handlers run, nested calls are dropped, so a handler can't change the selection from
    // inside OnDeselect or OnSelect.
    if (selecting_ || selected == selected_.Get()) return;
    selecting_ = true;
    GameObject* previous = selected_.Get();
    // Stored before the handlers are called, so they already see the new object as selected.
    selected_ = selected ? Ref<GameObject>(*selected) : Ref<GameObject>();
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& handler) { handler.OnDeselect(); });
    Execute<ISelectHandler>(selected, [](ISelectHandler& handler) { handler.OnSelect(); });
    selecting_ = false;
}

void EventSystem::Press(PointerEventData& pointer) {
    pointer.pressPosition = pointer.position;
    pointer.eligibleForClick = true;
    pointer.pointerCurrentRaycast = TopHit(pointer.position);
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    // A hit under a non-interactable group is swallowed: nothing below gets it.
    GameObject* target = pointer.pointerCurrentRaycast.interactable ? pointer.pointerCurrentRaycast.gameObject.Get()
                                                                     : nullptr;

    // Passes null when nothing selectable was hit, so pressing elsewhere deselects the current
    // object.
    SetSelectedGameObject(GetEventHandler<ISelectHandler>(target));

    GameObject* press = GetEventHandler<IPointerDownHandler>(target);
    // An object that only handles clicks becomes the press receiver too, as Release compares
    // against it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(target);
    pointer.pointerPress = press ? Ref<GameObject>(*press) : Ref<GameObject>();
    GameObject* drag = GetEventHandler<IDragHandler>(target);
    pointer.pointerDrag = drag ? Ref<GameObject>(*drag) : Ref<GameObject>();

    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& handler) { handler.OnPointerDown(pointer); });
    Execute<IInitializePotentialDragHandler>(
        pointer.pointerDrag.Get(), [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(pointer); });
}

void EventSystem::Move(PointerEventData& pointer) {
    // A resting finger costs no raycast and sends no drag events.
    if (pointer.delta.x == 0 && pointer.delta.y == 0) return;
    pointer.pointerCurrentRaycast = TopHit(pointer.position);
    // Measured from the press, not the last step, so slow movement adds up. Reaching the threshold
    // is enough: with 10, an offset of (6, 8) starts a drag.
    if (!pointer.dragging &&
        DistanceBetween(pointer.position, pointer.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
        // Lost even without a drag receiver, and moving back doesn't restore it.
        pointer.eligibleForClick = false;
        if (pointer.pointerDrag) {
            pointer.dragging = true;
            Execute<IBeginDragHandler>(pointer.pointerDrag.Get(),
                                       [&](IBeginDragHandler& handler) { handler.OnBeginDrag(pointer); });
        }
    }
    // Also runs in the call that began the drag, so OnBeginDrag is followed at once by the first
    // OnDrag.
    if (pointer.dragging)
        Execute<IDragHandler>(pointer.pointerDrag.Get(), [&](IDragHandler& handler) { handler.OnDrag(pointer); });
}

void EventSystem::Release(PointerEventData& pointer, bool canceled) {
    // The final touch sample may carry movement; handling it first lets it continue or start a
    // drag, or rule out the click.
    if (pointer.delta.x != 0 || pointer.delta.y != 0) Move(pointer);
    pointer.pointerCurrentRaycast = TopHit(pointer.position);
    GameObject* over = pointer.pointerCurrentRaycast.interactable ? pointer.pointerCurrentRaycast.gameObject.Get()
                                                                   : nullptr;
    GameObject* press = pointer.pointerPress.Get();
    // Sent to the pressed object even if the finger has left it or the touch was canceled.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& handler) { handler.OnPointerUp(pointer); });
    // The search climbs from the object under the finger, so releasing over a child of the pressed
    // object still clicks, unless a nearer object handles clicks itself.
    if (!canceled && pointer.eligibleForClick && press && GetEventHandler<IPointerClickHandler>(over) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& handler) { handler.OnPointerClick(pointer); });
    // Comes last, and on cancel too, so a drag that began is also ended.
    if (pointer.dragging)
        Execute<IEndDragHandler>(pointer.pointerDrag.Get(), [&](IEndDragHandler& handler) { handler.OnEndDrag(pointer); });
}

}  // namespace engine
