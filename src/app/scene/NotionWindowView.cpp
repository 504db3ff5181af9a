/*
 * Adds the UI_NotionWindow component to a hidden page from BuildPage and returns it for the caller
 * to use.
 */
#include "app/scene/NotionWindowView.h"

#include "app/reminders/UI_NotionWindow.h"
#include "app/scene/PageView.h"
#include "engine/core/GameObject.h"

namespace app {

UI_NotionWindow& BuildNotionWindow(engine::Transform& parent) {
    return BuildPage(parent, "UINotionWindow", UI_NotionWindow::Title, false).AddComponent<UI_NotionWindow>();
}

}  // namespace app
