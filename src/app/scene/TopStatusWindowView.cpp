/*
 * Creates the bar object with a canvas group that is visible from the start and the window
 * component, then hangs one label under it and hands that label to the window through TimeText.
 */
#include "app/scene/TopStatusWindowView.h"

#include "app/reminders/UI_TopStatusWindow.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

UI_TopStatusWindow& BuildTopStatusWindow(engine::Transform& parent) {
    engine::GameObject& bar = ViewBuilder::Object(parent, "UITopStatusWindow");
    ViewBuilder::Band(bar, true, Theme::TopBarHeight);
    ViewBuilder::Group(bar, true);
    auto& window = bar.AddComponent<UI_TopStatusWindow>();

    engine::GameObject& time = ViewBuilder::Object(bar.transform(), "TimeText");
    // Only the side margins are set, so the label keeps the bar's full height and MiddleLeft
    // centres the time vertically.
    ViewBuilder::Inset(time, Theme::SpaceL, 0, Theme::SpaceL, 0);
    window.TimeText = &ViewBuilder::Label(time, "", Theme::FontCaption, Theme::TextPrimary,
                                          engine::TextAnchor::MiddleLeft);
    window.TimeText->SetBold(true);
    return window;
}

}  // namespace app
