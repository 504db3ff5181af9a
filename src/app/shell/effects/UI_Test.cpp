/*
 * Fills a window of readouts: OnStart writes the screen size once, so a later change of size is
 * not followed, while Update rewrites acceleration and clock on every call.
 */
#include "app/shell/effects/UI_Test.h"

#include <date/date.h>
#include <fmt/format.h>

#include "app/reminders/TimeManager.h"
#include "app/shell/effects/VectorText.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace app {

void UI_Test::OnStart() {
    UI_Base::OnStart();
    Text_Resolution->SetText(fmt::format("{}*{}", engine::Screen::width(), engine::Screen::height()));
}

void UI_Test::Update() {
    if (Text_GValue) Text_GValue->SetText(VectorText::Format(engine::Input::acceleration()));
    // The time is taken from TimeManager's clock.
    if (Text_TimeData)
        Text_TimeData->SetText(date::format(TimeFormat, TimeManager::Instance().GetClock().LocalNow()));
}

}  // namespace app
