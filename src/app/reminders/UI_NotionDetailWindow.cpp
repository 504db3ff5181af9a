/*
 * Remembers the reminder under edit and its list row for the editor.
 */
#include "app/reminders/UI_NotionDetailWindow.h"

#include "app/reminders/UI_NotionItem.h"

namespace app {

void UI_NotionDetailWindow::Init(const std::shared_ptr<NotionData>& data, UI_NotionItem& item) {
    srcNotionData = data;
    curNotionItem = &item;
}

}  // namespace app
