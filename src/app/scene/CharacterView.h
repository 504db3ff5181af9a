#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_Character;

// The character window, hidden: a titled page until its content arrives.
UI_Character& BuildCharacter(engine::Transform& parent);

}  // namespace app
