#include "app/scene/CharacterView.h"

#include "app/character_editor/UI_Character.h"
#include "app/scene/PageView.h"
#include "engine/core/GameObject.h"

namespace app {

UI_Character& BuildCharacter(engine::Transform& parent) {
    return BuildPage(parent, "UICharacter", UI_Character::Title, false).AddComponent<UI_Character>();
}

}  // namespace app
