#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_LoginWindow;

// The first-run window over the whole screen, hidden until the start-up sequence shows it:
// two greeting lines, the name card with the agreement box, and the congratulation.
UI_LoginWindow& BuildLoginWindow(engine::Transform& parent);

}  // namespace app
