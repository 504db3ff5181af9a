/*
 * Asks the shell's UI manager to show the parts editor.
 */
#include "app/character_editor/UI_Character.h"

#include "app/shell/UIManager.h"

namespace app {

void UI_Character::OnClickCreate() { UIManager::Instance().DisplayCreateParts(true); }

}  // namespace app
