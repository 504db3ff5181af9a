#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_TopStatusWindow;

// The status bar across the top of the screen: the time on the left.
UI_TopStatusWindow& BuildTopStatusWindow(engine::Transform& parent);

}  // namespace app
