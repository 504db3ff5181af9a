/*
 * Builds the hidden character page and gives it one button, which asks UIManager for the archive
 * window. The frame and its "Content" child come from BuildPage, which has to run first.
 */
#include "app/scene/CharacterView.h"

#include "app/character_editor/UI_Character.h"
#include "app/scene/PageView.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"

namespace app {

using engine::Vector2;

UI_Character& BuildCharacter(engine::Transform& parent) {
    engine::GameObject& page = BuildPage(parent, "UICharacter", UI_Character::Title, false);
    auto& window = page.AddComponent<UI_Character>();

    // The character itself is drawn over the page by its own layer; the page keeps the buttons.
    engine::Transform& content = *page.transform().Find("Content");
    engine::Button& archive = ViewBuilder::TextButton(content, "BtnArchive", "档案",
                                                      Vector2{Theme::ButtonWidth, Theme::ButtonHeight}, Vector2{0, 0},
                                                      Theme::Accent, Theme::TextOnAccent);
    // Replaces the position given to TextButton: the button is anchored to the middle of the
    // content's bottom edge and raised by SpaceL.
    ViewBuilder::Pin(archive.gameObject(), Vector2{0.5f, 0}, Vector2{Theme::ButtonWidth, Theme::ButtonHeight},
                     Vector2{0, Theme::SpaceL});
    // UIManager is looked up when the button is pressed, so it need not be ready while the page is
    // being built.
    archive.onClick.AddListener([] { UIManager::Instance().ShowCharaArchiveWindow(); });
    return window;
}

}  // namespace app
