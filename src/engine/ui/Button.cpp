/*
 * Turns pointer clicks and direct Press calls into onClick while the button can respond.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!gameObject().activeInHierarchy() || !enabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
