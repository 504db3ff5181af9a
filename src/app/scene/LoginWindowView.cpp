/*
 * Builds the first-run window, where the user gives a name and accepts the agreement. Everything
 * is laid out at once, but the parts that appear in turn (two greeting lines, the name card, the
 * tick and the congratulation) get their own canvas groups, hidden at first. The groups, buttons
 * and texts are stored in UI_LoginWindow's fields, through which it can show the steps and react
 * to presses. The builders for the card and the congratulation take the window as an argument and
 * fill its fields as they go.
 */
#include "app/scene/LoginWindowView.h"

#include <string>

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::Vector2;

constexpr float CardHeight = 480;
// Shared by the name card and the congratulation, so one appears where the other was.
constexpr float CardY = -200;
constexpr float FieldWidth = 560;
constexpr float BoxSize = 44;
// Measured from the card's centre. The card reaches down to -240, so a box 44 high at -130 ends at
// -152, well inside it.
constexpr float AgreementY = -130;

// A line of text in its own fading group, hidden at first.
engine::CanvasGroup& GreetingLine(engine::Transform& parent, const char* name, const char* text, int size,
                                  engine::Color colour, float y) {
    engine::GameObject& line = ViewBuilder::Object(parent, name);
    ViewBuilder::Place(line, Vector2{Theme::CardWidth, 80}, Vector2{0, y});
    ViewBuilder::Label(line, text, size, colour);
    // The group sits on the line itself, so the two greeting lines can fade separately.
    return ViewBuilder::Group(line, false);
}

engine::InputField& NameField(engine::Transform& card) {
    engine::GameObject& object = ViewBuilder::Object(card, "NameInput");
    ViewBuilder::Place(object, Vector2{FieldWidth, Theme::ButtonHeight}, Vector2{0, 150});
    engine::Image& background = ViewBuilder::Panel(object, Theme::SurfaceMuted, Theme::RadiusMedium);
    auto& field = object.AddComponent<engine::InputField>();
    // The field's panel is also the graphic that shows its state.
    field.targetGraphic = &background;

    engine::GameObject& text = ViewBuilder::Object(object.transform(), "Text");
    // Narrower than the field by SpaceM on both sides, which keeps the text off the rounded
    // corners.
    ViewBuilder::Place(text, Vector2{FieldWidth - 2 * Theme::SpaceM, Theme::ButtonHeight}, Vector2{0, 0});
    field.textComponent = &ViewBuilder::Label(text, "", Theme::FontBody, Theme::TextPrimary);
    engine::GameObject& placeholder = ViewBuilder::Object(object.transform(), "Placeholder");
    // The same rectangle as the typed text, so the hint stands exactly where the name will appear.
    ViewBuilder::Place(placeholder, Vector2{FieldWidth - 2 * Theme::SpaceM, Theme::ButtonHeight}, Vector2{0, 0});
    field.placeholder = &ViewBuilder::Label(placeholder, "你的称呼（最多六个字）", Theme::FontBody, Theme::TextSecondary);
    return field;
}

// A caption that is itself the button, for the links in the agreement line.
engine::Button& LinkButton(engine::Transform& parent, const char* name, const char* caption, float width, float x) {
    engine::GameObject& object = ViewBuilder::Object(parent, name);
    // SpaceS is added to the height to make the link easier to hit than the bare line of text.
    ViewBuilder::Place(object, Vector2{width, BoxSize + Theme::SpaceS}, Vector2{x, AgreementY});
    // The label is this button's only graphic, so without this nothing would catch the press.
    ViewBuilder::Label(object, caption, Theme::FontCaption, Theme::Accent).raycastTarget = true;
    return object.AddComponent<engine::Button>();
}

// The five pieces are placed by hand and have to change together. From left to right they cover
// -284 to -240 (box), -232 to -56 (text), -56 to 100 (first link), 100 to 128 (conjunction) and
// 128 to 284 (second link). The row is thus centred on the card, and a longer caption means moving
// its neighbours.
void AgreementLine(engine::Transform& card, UI_LoginWindow& window) {
    engine::GameObject& box = ViewBuilder::Object(card, "CheckToggle");
    ViewBuilder::Place(box, Vector2{BoxSize, BoxSize}, Vector2{-262, AgreementY});
    ViewBuilder::Panel(box, Theme::Disabled, Theme::RadiusSmall);
    window.CheckToggle = &box.AddComponent<engine::Button>();
    engine::GameObject& inside = ViewBuilder::Object(box.transform(), "Inside");
    // Six units smaller than the box, so 3 units of the grey panel remain as a border on every
    // side.
    ViewBuilder::Place(inside, Vector2{BoxSize - 6, BoxSize - 6}, Vector2{0, 0});
    ViewBuilder::Panel(inside, Theme::Surface, Theme::RadiusSmall - 2).raycastTarget = false;

    // Made after Inside and as large as the box, so when shown it covers both the border and the
    // white middle. It is a child of the box and its panel lets presses through, so the same
    // button can tick and untick.
    engine::GameObject& tick = ViewBuilder::Object(box.transform(), "CheckCanvas");
    ViewBuilder::Stretch(tick);
    ViewBuilder::Panel(tick, Theme::Accent, Theme::RadiusSmall).raycastTarget = false;
    window.CheckCanvas = &ViewBuilder::Group(tick, false);
    engine::GameObject& mark = ViewBuilder::Object(tick.transform(), "Mark");
    ViewBuilder::Stretch(mark);
    ViewBuilder::Label(mark, "✓", Theme::FontCaption, Theme::TextOnAccent);

    engine::GameObject& agree = ViewBuilder::Object(card, "AgreeText");
    ViewBuilder::Place(agree, Vector2{176, BoxSize}, Vector2{-144, AgreementY});
    ViewBuilder::Label(agree, "我已阅读并同意", Theme::FontCaption, Theme::TextSecondary);
    window.BtnService = &LinkButton(card, "BtnService", "《用户协议》", 156, 22);
    engine::GameObject& conjunction = ViewBuilder::Object(card, "AndText");
    ViewBuilder::Place(conjunction, Vector2{28, BoxSize}, Vector2{114, AgreementY});
    ViewBuilder::Label(conjunction, "和", Theme::FontCaption, Theme::TextSecondary);
    window.BtnPrivacy = &LinkButton(card, "BtnPrivacy", "《隐私政策》", 156, 206);
}

void NameCard(engine::Transform& windowRoot, UI_LoginWindow& window) {
    engine::GameObject& card = ViewBuilder::Object(windowRoot, "NormalCanvas");
    ViewBuilder::Place(card, Vector2{Theme::CardWidth, CardHeight}, Vector2{0, CardY});
    ViewBuilder::Panel(card, Theme::Surface, Theme::RadiusLarge);
    // One group hides the field, the button and the agreement line together.
    window.NormalCanvas = &ViewBuilder::Group(card, false);
    // The field at 150, the button at 10 and the agreement line at -130 are spaced 140 apart.
    window.NameInput = &NameField(card.transform());
    window.BtnCompleted = &ViewBuilder::TextButton(card.transform(), "BtnCompleted", "确 定",
                                                   Vector2{FieldWidth, Theme::ButtonHeight}, Vector2{0, 10},
                                                   Theme::Accent, Theme::TextOnAccent);
    AgreementLine(card.transform(), window);
}

void Congratulation(engine::Transform& windowRoot, UI_LoginWindow& window) {
    engine::GameObject& group = ViewBuilder::Object(windowRoot, "CongratuCanvas");
    ViewBuilder::Place(group, Vector2{Theme::CardWidth, CardHeight}, Vector2{0, CardY});
    window.CongratuCanvas = &ViewBuilder::Group(group, false);

    engine::GameObject& before = ViewBuilder::Object(group.transform(), "NiceToMeetText");
    // The three rows cover 80 to 140, -30 to 70 and -100 to -40, which leaves 10 units between
    // them.
    ViewBuilder::Place(before, Vector2{Theme::CardWidth, 60}, Vector2{0, 110});
    ViewBuilder::Label(before, "很高兴认识你", Theme::FontHeading, Theme::TextSecondary);
    engine::GameObject& name = ViewBuilder::Object(group.transform(), "UserName");
    ViewBuilder::Place(name, Vector2{Theme::CardWidth, 100}, Vector2{0, 20});
    // Empty until the window fills in the name.
    window.UserName = &ViewBuilder::Label(name, "", Theme::LoginNameFont, Theme::Accent);
    engine::GameObject& after = ViewBuilder::Object(group.transform(), "WelcomeText");
    ViewBuilder::Place(after, Vector2{Theme::CardWidth, 60}, Vector2{0, -70});
    ViewBuilder::Label(after, "欢迎来到Tobrin的世界", Theme::FontBody, Theme::TextSecondary);
}

}  // namespace

UI_LoginWindow& BuildLoginWindow(engine::Transform& parent) {
    engine::GameObject& object = ViewBuilder::Object(parent, "UILoginWindow");
    ViewBuilder::Stretch(object);
    // Opaque and a raycast target: the home window beneath takes no press during the first run.
    ViewBuilder::Panel(object, Theme::Background, 0);
    ViewBuilder::Group(object, false);
    auto& window = object.AddComponent<UI_LoginWindow>();
    // Two separate Theme values, one for the congratulation and one for the general login fade;
    // the field names do not show which is which, so take care not to swap them.
    window.StepAlpha = Theme::LoginCongratulationFade;
    window.scaleStep = Theme::LoginFade;

    engine::GameObject& halo = ViewBuilder::Object(object.transform(), "Halo");
    ViewBuilder::Place(halo, Vector2{Theme::LoginHaloSize, Theme::LoginHaloSize}, Vector2{0, 440});
    auto& haloImage = halo.AddComponent<engine::Image>();
    haloImage.SetSprite(Theme::CircleSprite());
    haloImage.SetColor(Theme::AccentSoft);
    // The halo is decoration and takes no presses.
    haloImage.raycastTarget = false;
    engine::GameObject& haloText = ViewBuilder::Object(halo.transform(), "HaloText");
    ViewBuilder::Stretch(haloText);
    ViewBuilder::Label(haloText, "Tobrin", Theme::FontTitle, Theme::Accent);

    // The two lines are 80 high at 200 and 120, so they meet at 160. The lower one ends at 80, and
    // the card's top edge is at -200 + 240 = 40.
    window.ImgText01 = &GreetingLine(object.transform(), "ImgText01", "嗨，初次见面！", Theme::FontTitle,
                                     Theme::TextPrimary, 200);
    window.ImgText02 = &GreetingLine(object.transform(), "ImgText02", "我该怎么称呼你呢？", Theme::FontHeading,
                                     Theme::TextSecondary, 120);
    NameCard(object.transform(), window);
    // Covers the same rectangle as the name card and is made after it, so it is drawn on top if
    // both are visible during a fade.
    Congratulation(object.transform(), window);
    return window;
}

}  // namespace app
