/*
 * Works out one state from the interactable flags and the pressed and selected marks, and sends
 * the matching tint to the target graphic. The pointer and selection handlers change a mark and
 * tint at once. LateUpdate tints again, which picks up changes that reach no handler here, such as
 * interactable being set directly.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic)
        if (Graphic* own = gameObject().GetComponent<Graphic>()) targetGraphic = Ref<Graphic>(*own);
}

bool Selectable::IsInteractable() { return interactable && CanvasGroup::EffectiveState(transform()).interactable; }

SelectionState Selectable::currentSelectionState() {
    // The first match wins: a control both pressed and selected shows as pressed, and a disabled
    // one shows as disabled whatever its marks say.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::LateUpdate() { ApplyTransition(); }

void Selectable::OnDisable() {
    // Drops the press so it is not still held when the control is enabled again; the selected mark
    // is kept.
    pressed_ = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic || transition != SelectableTransition::ColorTint) return;
    Color tint = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Selected: tint = colors.selectedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
    case SelectionState::Normal: break;
    }
    // The multiplier scales alpha too: at 0.5 the default disabled alpha of 128/255 becomes
    // 64/255.
    graphic->SetTintColor(Color{tint.r * colors.colorMultiplier, tint.g * colors.colorMultiplier,
                                tint.b * colors.colorMultiplier, tint.a * colors.colorMultiplier});
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyTransition();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTransition();
}

}  // namespace engine
