#include "app/shell/firstrun/UIWidget_UserName.h"

#include "app/shell/user/PlayerData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

void UIWidget_UserName::Start() {
    PlayerData& player = PlayerData::Instance();
    OnNameModifier(player.OwnerName.value_or(""));
    // Never removed: the widgets live as long as the scene, the player data longer.
    player.NameModifierAct.AddListener([self = engine::Ref<UIWidget_UserName>(this)](const std::string& name) {
        if (self) self->OnNameModifier(name);
    });
}

void UIWidget_UserName::OnNameModifier(const std::string& name) {
    if (NameText) NameText->SetText(name);
    if (InputField) InputField->SetText(name);
}

}  // namespace app
