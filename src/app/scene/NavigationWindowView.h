#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_NavigationWindow;

// The bottom bar with the four tabs: home, character, reminders, settings.
UI_NavigationWindow& BuildNavigationWindow(engine::Transform& parent);

}  // namespace app
