/*
 * Loads the reminder set when the window starts, then has Init build its lookups from the lists.
 */
#include "app/reminders/UI_NotionWindow.h"

#include "app/reminders/NotionDataGroup.h"

namespace app {

void UI_NotionWindow::OnStart() {
    UI_Base::OnStart();
    NotionGroup = NotionDataGroup::LoadNotionData(NotionDataGroup::StandardPath());
    NotionGroup->Init();
}

void UI_NotionWindow::UpdateNotionScroll(const std::shared_ptr<NotionData>&) {}

}  // namespace app
