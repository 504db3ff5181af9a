#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_NotionWindow;

// The reminder list window, hidden: a titled page until its content arrives.
UI_NotionWindow& BuildNotionWindow(engine::Transform& parent);

}  // namespace app
