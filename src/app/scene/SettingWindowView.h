#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_SettingWindow;

// The settings window, hidden: a titled page until its content arrives.
UI_SettingWindow& BuildSettingWindow(engine::Transform& parent);

}  // namespace app
