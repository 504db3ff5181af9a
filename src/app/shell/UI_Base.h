#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace app {

// Base of every window: shown and hidden through the canvas group on its object.
class UI_Base : public engine::Component {
public:
    // Cached with the canvas group; not part of any saved state.
    engine::Ref<engine::RectTransform> Rect;

    // Follows the last Show or Hide.
    bool IsShow() const { return isShow_; }
    void SetIsShow(bool shown) { isShow_ = shown; }
    // Reads the group's alpha, not IsShow: a window faded in part way is not active.
    bool Active() const;

    // The engine's start entry; windows override OnStart instead.
    void Start() final;

    // Windows wire their buttons here and call the base first.
    virtual void OnStart();
    virtual void Hide();
    virtual void OnHide();
    virtual void Show();
    virtual void OnShow();

protected:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Caches the rectangle transform and the canvas group (adding a group when
    // the object has none, so a window can always be switched).
    void CacheComponents();
    // Show and Hide may run before Start; they cache first when nothing is cached.
    engine::CanvasGroup& Group();

private:
    bool isShow_ = false;
};

}  // namespace app
