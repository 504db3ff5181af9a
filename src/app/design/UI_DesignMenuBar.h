#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace app {

// The design menu bar: here only what the first run and the shell reach.
class UI_DesignMenuBar : public UI_Base {
public:
    // The loaded character widget's instance, none while no widget is loaded.
    engine::Ref<engine::GameObject> curCharaIns;
    // The back and save buttons that end the editing of one slot.
    engine::Ref<engine::CanvasGroup> ModeContentCanvas;

    // Starts or stops the carousels and tilt of the template on show. No template view is
    // built yet, so there is nothing to start or stop until one is.
    void SetModeActive(bool active, bool dispose) {
        (void)active;
        (void)dispose;
    }
};

}  // namespace app
