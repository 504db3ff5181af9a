#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_MobileHome;

// The home window, shown: title with the letter button, the design preview card, and the
// design head bar (hidden until design mode).
UI_MobileHome& BuildMobileHome(engine::Transform& parent);

}  // namespace app
