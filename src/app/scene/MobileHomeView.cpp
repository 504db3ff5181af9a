/*
 * Builds the home window on a shown page from BuildPage and fills in its parts. Two overlays
 * stretch over the same title bar, each with a canvas group of its own and one round button; the
 * letter overlay starts visible and the design one hidden. The groups and buttons are stored in
 * the UI_MobileHome component, which is returned.
 */
#include "app/scene/MobileHomeView.h"

#include "app/design/UI_MobileHome.h"
#include "app/scene/PageView.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Vector2;

namespace {

constexpr float RoundButtonSize = 72;

engine::Button& RoundButton(engine::Transform& parent, std::string name, const char* glyph, Vector2 position) {
    engine::Button& button = ViewBuilder::TextButton(parent, std::move(name), glyph,
                                                     Vector2{RoundButtonSize, RoundButtonSize}, position,
                                                     Theme::Accent, Theme::TextOnAccent);
    // Anchored at the middle of the parent's right edge, so a negative x such as -SpaceL moves the
    // button inward.
    ViewBuilder::Pin(button.gameObject(), Vector2{1, 0.5f}, Vector2{RoundButtonSize, RoundButtonSize}, position);
    return button;
}

}  // namespace

UI_MobileHome& BuildMobileHome(engine::Transform& parent) {
    engine::GameObject& page = BuildPage(parent, "UIMobileHome", UI_MobileHome::Title, true);
    auto& home = page.AddComponent<UI_MobileHome>();
    // The name has to match the child that BuildPage creates, because the result of Find is
    // dereferenced at once. The same holds for "Content" below.
    engine::Transform& titleBar = *page.transform().Find("TitleBar");

    engine::GameObject& letter = ViewBuilder::Object(titleBar, "LetterCanvas");
    ViewBuilder::Stretch(letter);
    home.LetterCanvas = &ViewBuilder::Group(letter, true);
    home.BtnLetter = &RoundButton(letter.transform(), "BtnLetter", "信", Vector2{-Theme::SpaceL, 0});

    engine::GameObject& preview = ViewBuilder::Object(*page.transform().Find("Content"), "PaintTrans");
    ViewBuilder::Stretch(preview);
    // The card is only a picture, so it is kept from catching touches.
    ViewBuilder::Panel(preview, Theme::Surface, Theme::RadiusLarge).raycastTarget = false;

    // The design head bar covers the title while a design is edited.
    engine::GameObject& designMenu = ViewBuilder::Object(titleBar, "DesignMenu");
    ViewBuilder::Stretch(designMenu);
    home.DesignMenu = &ViewBuilder::Group(designMenu, false);
    ViewBuilder::Panel(designMenu, Theme::Background, 0);
    home.BtnDesignSync = &RoundButton(designMenu.transform(), "BtnDesignSync", "↑", Vector2{-Theme::SpaceL, 0});
    return home;
}

}  // namespace app
