#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_Test;

// The diagnostics window "UITest": a card with the screen size, the clock and the
// accelerometer. Active only when asked for; it takes no presses.
UI_Test& BuildTestWindow(engine::Transform& parent, bool active);

}  // namespace app
