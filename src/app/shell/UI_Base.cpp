/*
 * Shows and hides a window by writing its canvas group's alpha and input flags together; the game
 * object itself is not switched off. The flag behind IsShow is updated before the OnShow or OnHide
 * hook runs, so an override already sees the new state.
 */
#include "app/shell/UI_Base.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace app {

bool UI_Base::Active() const {
    // Being const, this cannot fill the cache, so before Start it looks the group up; an object
    // without one counts as inactive.
    const engine::CanvasGroup* group = canvasGroup ? canvasGroup.Get() : GetComponent<engine::CanvasGroup>();
    return group && group->alpha >= 1.0f;
}

void UI_Base::Start() { OnStart(); }

void UI_Base::OnStart() { CacheComponents(); }

void UI_Base::CacheComponents() {
    Rect = gameObject().rectTransform();
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    canvasGroup = group ? group : &gameObject().AddComponent<engine::CanvasGroup>();
}

engine::CanvasGroup& UI_Base::Group() {
    if (!canvasGroup) CacheComponents();
    return *canvasGroup;
}

void UI_Base::Show() {
    engine::CanvasGroup& group = Group();
    group.alpha = 1;
    group.interactable = true;
    group.blocksRaycasts = true;
    isShow_ = true;
    OnShow();
}

void UI_Base::OnShow() {}

void UI_Base::Hide() {
    engine::CanvasGroup& group = Group();
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    isShow_ = false;
    OnHide();
}

void UI_Base::OnHide() {}

}  // namespace app
