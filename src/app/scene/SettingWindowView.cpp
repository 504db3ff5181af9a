/*
 * Builds the settings page and puts one row, a caption with the owner's name, into its content
 * area. BuildPage has to come first, because the row is attached to the "Content" child it
 * creates; the window component is added last and returned.
 */
#include "app/scene/SettingWindowView.h"

#include "app/scene/PageView.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/settings/UI_SettingWindow.h"
#include "app/shell/firstrun/UIWidget_UserName.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr float NameRowHeight = 112;

// The owner's name, as the character addresses them, at the top of the page.
void BuildUserNameRow(engine::Transform& content) {
    engine::GameObject& row = ViewBuilder::Object(content, "UserName");
    ViewBuilder::Band(row, true, NameRowHeight);
    ViewBuilder::Panel(row, Theme::Surface, Theme::RadiusMedium).raycastTarget = false;

    // Caption and name cover the same inset area, 40 units in from either side; their opposite
    // alignments keep them apart.
    engine::GameObject& label = ViewBuilder::Object(row.transform(), "Label");
    ViewBuilder::Inset(label, Theme::SpaceL, 0, Theme::SpaceL, 0);
    ViewBuilder::Label(label, "称呼", Theme::FontBody, Theme::TextSecondary, engine::TextAnchor::MiddleLeft);

    engine::GameObject& name = ViewBuilder::Object(row.transform(), "NameText");
    ViewBuilder::Inset(name, Theme::SpaceL, 0, Theme::SpaceL, 0);
    engine::Text& nameText =
        ViewBuilder::Label(name, "", Theme::FontBody, Theme::TextPrimary, engine::TextAnchor::MiddleRight);
    // The text starts empty; the widget gets a pointer to it as the place for the name.
    row.AddComponent<UIWidget_UserName>().NameText = &nameText;
}

}  // namespace

UI_SettingWindow& BuildSettingWindow(engine::Transform& parent) {
    engine::GameObject& page = BuildPage(parent, "UISettingWindow", UI_SettingWindow::Title, false);
    BuildUserNameRow(*page.transform().Find("Content"));
    return page.AddComponent<UI_SettingWindow>();
}

}  // namespace app
