#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace app {

// The home window. Here: its title, the letter button and what the shell reaches (the
// design head bar and the sync button's connected colour); the design preview and design
// mode arrive with the home screen's own issue.
class UI_MobileHome : public UI_Base {
public:
    static constexpr const char* Title = "首页";

    // The design head bar (back and sync buttons); shown only in design mode.
    engine::Ref<engine::CanvasGroup> DesignMenu;
    engine::Ref<engine::Button> BtnDesignSync;
    engine::Color SyncAliveColor{0.36f, 0.70f, 0.50f, 1};
    engine::Ref<engine::CanvasGroup> LetterCanvas;
    engine::Ref<engine::Button> BtnLetter;
    engine::Color LetterNonRead{0.93f, 0.42f, 0.36f, 1};
    engine::Color LetterReaded{0.80f, 0.78f, 0.78f, 1};

    // Colours the letter button by the read flag and wires it.
    void OnStart() override;
    // The device link is up: the sync button takes SyncAliveColor.
    void AliveSyncButton();
    void OnShowLetter();
};

}  // namespace app
