/*
 * Switches a canvas group's visibility and input handling together, and writes nothing when the
 * group already counts as being in the wanted state.
 */
#include "app/shell/UIUtility.h"

#include "engine/ui/CanvasGroup.h"

namespace app {

void UIUtility::SetCanvasActive(engine::CanvasGroup& canvas, bool active) {
    const bool shown = canvas.alpha >= 1.0f;
    if (shown == active) return;
    canvas.alpha = active ? 1.0f : 0.0f;
    canvas.interactable = active;
    canvas.blocksRaycasts = active;
}

}  // namespace app
