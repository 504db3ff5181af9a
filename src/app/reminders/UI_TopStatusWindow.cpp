/*
 * Keeps the time text in step with TimeManager: OnStart adds a listener, each event rewrites the
 * text, and OnDestroy removes the listener.
 */
#include "app/reminders/UI_TopStatusWindow.h"

#include <fmt/format.h>

#include "app/reminders/TimeManager.h"
#include "engine/ui/Text.h"

namespace app {

void UI_TopStatusWindow::OnStart() {
    UI_Base::OnStart();
    timeListener_ = TimeManager::Instance().OnTimeChanged.AddListener(
        [this](const date::zoned_seconds& now, int hour, int minute, int year, int month, int day, int week) {
            UpdateTimeData(now, hour, minute, year, month, day, week);
        });
}

void UI_TopStatusWindow::OnDestroy() {
    // Zero stands for no listener, so a bar that never started removes nothing.
    if (timeListener_ != 0) TimeManager::Instance().OnTimeChanged.RemoveListener(timeListener_);
    timeListener_ = 0;
}

void UI_TopStatusWindow::UpdateTimeData(const date::zoned_seconds&, int hour, int minute, int, int, int, int) {
    // Both parts are padded to two digits: 9 and 5 give "09:05".
    TimeText->SetText(fmt::format("{:02}:{:02}", hour, minute));
}

}  // namespace app
