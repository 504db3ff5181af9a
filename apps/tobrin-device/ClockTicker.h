#pragma once

#include "engine/core/Component.h"

namespace app {

// Steps the app's minute clock every frame, as the shell does on the phone, so the character
// controller hears each minute and speaks the reminders that fall due.
class ClockTicker : public engine::Component {
protected:
    void Update() override;
};

}  // namespace app
