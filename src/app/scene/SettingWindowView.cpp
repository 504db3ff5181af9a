#include "app/scene/SettingWindowView.h"

#include "app/settings/UI_SettingWindow.h"
#include "app/scene/PageView.h"
#include "engine/core/GameObject.h"

namespace app {

UI_SettingWindow& BuildSettingWindow(engine::Transform& parent) {
    return BuildPage(parent, "UISettingWindow", UI_SettingWindow::Title, false).AddComponent<UI_SettingWindow>();
}

}  // namespace app
