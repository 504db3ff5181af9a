/*
 * Builds the two frames that windows start from: a full-screen page and a bottom sheet. Both
 * stretch a new object over the parent and give it a canvas group, which decides whether it starts
 * visible, before adding named children. Callers look those children up by name, so renaming one
 * here breaks them.
 */
#include "app/scene/PageView.h"

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Vector2;

engine::GameObject& BuildPage(engine::Transform& parent, std::string name, const std::string& title, bool visible) {
    engine::GameObject& page = ViewBuilder::Object(parent, std::move(name));
    ViewBuilder::Stretch(page);
    ViewBuilder::Group(page, visible);
    // The background lets touches through; only what is placed on the page should take them.
    ViewBuilder::Panel(page, Theme::Background, 0).raycastTarget = false;

    engine::GameObject& titleBar = ViewBuilder::Object(page.transform(), "TitleBar");
    // Negative y is downward: the bar hangs from the top edge, lowered by the height of the status
    // bar.
    ViewBuilder::Band(titleBar, true, Theme::TitleBarHeight).anchoredPosition = Vector2{0, -Theme::TopBarHeight};
    engine::GameObject& titleText = ViewBuilder::Object(titleBar.transform(), "Title");
    ViewBuilder::Inset(titleText, Theme::SpaceL, 0, Theme::SpaceL, 0);
    ViewBuilder::Label(titleText, title, Theme::FontTitle, Theme::TextPrimary, engine::TextAnchor::MiddleLeft)
        .SetBold(true);

    engine::GameObject& content = ViewBuilder::Object(page.transform(), "Content");
    // The margins run left, top, right, bottom, so the content starts below both upper bars and
    // ends SpaceM above the navigation bar.
    ViewBuilder::Inset(content, Theme::SpaceL, Theme::TopBarHeight + Theme::TitleBarHeight, Theme::SpaceL,
                       Theme::NavBarHeight + Theme::SpaceM);
    return page;
}

engine::GameObject& BuildSheet(engine::Transform& parent, std::string name) {
    engine::GameObject& panel = ViewBuilder::Object(parent, std::move(name));
    ViewBuilder::Stretch(panel);
    ViewBuilder::Group(panel, false);
    // Made before the sheet so that the dim layer lies behind it.
    ViewBuilder::Backdrop(panel.transform());

    engine::GameObject& sheet = ViewBuilder::Object(panel.transform(), "Sheet");
    // Rounded at the top only: the lower corners sit below the screen edge.
    ViewBuilder::Band(sheet, false, Theme::CanvasHeight * 0.6f).anchoredPosition = Vector2{0, -Theme::RadiusLarge};
    ViewBuilder::Panel(sheet, Theme::Surface, Theme::RadiusLarge);
    return panel;
}

}  // namespace app
