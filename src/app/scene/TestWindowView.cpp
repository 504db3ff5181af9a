/*
 * Builds a small card in the top-right corner with three text lines, and hands the lines to the
 * UI_Test component as the places for its readings. The lines start empty, and the active state is
 * applied once they are all wired.
 */
#include "app/scene/TestWindowView.h"

#include <string>

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/effects/UI_Test.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Vector2;

namespace {

constexpr float LineHeight = 40;
// Three lines of 40 with 16 above and below make the card 152 units high; another line needs a
// larger factor here.
constexpr Vector2 CardSize{380, 3 * LineHeight + 2 * Theme::SpaceS};

engine::Text& Line(engine::Transform& card, std::string name, int index) {
    engine::GameObject& line = ViewBuilder::Object(card, std::move(name));
    // Offsets run down from the card's top-left corner: index 2 starts at -16 - 2 * 40 = -96 and
    // ends at -136, leaving 16 units below it.
    ViewBuilder::Pin(line, Vector2{0, 1}, Vector2{CardSize.x - 2 * Theme::SpaceM, LineHeight},
                     Vector2{Theme::SpaceM, -Theme::SpaceS - index * LineHeight});
    return ViewBuilder::Label(line, "", Theme::FontCaption, Theme::TextOnAccent, engine::TextAnchor::MiddleLeft);
}

}  // namespace

UI_Test& BuildTestWindow(engine::Transform& parent, bool active) {
    engine::GameObject& card = ViewBuilder::Object(parent, "UITest");
    ViewBuilder::Pin(card, Vector2{1, 1}, CardSize, Vector2{-Theme::SpaceS, -Theme::TopBarHeight});
    ViewBuilder::Panel(card, engine::Color{0.10f, 0.09f, 0.12f, 0.75f}, Theme::RadiusMedium).raycastTarget = false;
    engine::CanvasGroup& group = ViewBuilder::Group(card, true);
    // A readout over the app: presses go through to the windows below.
    group.interactable = false;
    group.blocksRaycasts = false;
    auto& window = card.AddComponent<UI_Test>();
    window.Text_Resolution = &Line(card.transform(), "Text_Resolution", 0);
    window.Text_TimeData = &Line(card.transform(), "Text_TimeData", 1);
    window.Text_GValue = &Line(card.transform(), "Text_GValue", 2);
    card.SetActive(active);
    return window;
}

}  // namespace app
