/*
 * Builds the tip window: its dialogs, agreement panels, letter, toast area and press mask. Frame
 * makes the hidden root, backdrop and card that the dialogs, panels and letter share; DialogItem
 * then adds a UI_TipItem with its message and button. Each builder stores what it made in a field
 * of UI_TipWindow, so that component has to exist before any builder runs. Toasts are the
 * exception: the window receives BuildToast as a function to make them with.
 */
#include "app/scene/TipWindowView.h"

#include <string>

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/tips/UI_LetterWindow.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;
using VB = ViewBuilder;

constexpr const char* DefaultButtonText = "好 的";

// The object of a button's caption, renamed after the field that refers to it.
engine::Text& Caption(engine::Button& button, const char* name) {
    // The button needs a Text somewhere below it, since the result is dereferenced at once.
    engine::Text& caption = *button.GetComponentInChildren<engine::Text>(true);
    caption.gameObject().name = name;
    return caption;
}

// A full-screen item: hidden group, dim backdrop and a rounded card of the given size.
struct DialogFrame {
    // References to objects in the scene, so passing a frame by value copies no object and owns
    // nothing.
    GameObject& root;
    GameObject& card;
};

DialogFrame Frame(engine::Transform& parent, const char* name, Vector2 cardSize) {
    GameObject& root = VB::Object(parent, name);
    VB::Stretch(root);
    // DialogItem and AgreementPanel fetch this group from the root again, so every frame must have
    // one.
    VB::Group(root, false);
    VB::Backdrop(root.transform());
    GameObject& card = VB::Object(root.transform(), "Panel");
    // The card sits in the middle of the screen. Positions inside it are offsets from its own
    // centre, with positive y upwards.
    VB::Place(card, cardSize, Vector2{0, 0});
    VB::Panel(card, Theme::Surface, Theme::RadiusLarge);
    return {root, card};
}

engine::Text& Body(GameObject& card, const char* name, const std::string& text, Vector2 size, Vector2 position,
                   int fontSize = Theme::FontBody) {
    GameObject& object = VB::Object(card.transform(), name);
    VB::Place(object, size, position);
    engine::Text& label = VB::Label(object, text, fontSize, Theme::TextPrimary);
    // Without wrapping, a long message would not break at the width given in size.
    label.SetWrap(true);
    return label;
}

void Title(GameObject& card, const char* text, float y) {
    // The width is always 520, taken from DialogWidth, also on the wider cards of the agreements
    // and the letter.
    Body(card, "Title", text, Vector2{Theme::DialogWidth - 2 * Theme::SpaceL, 60}, Vector2{0, y}, Theme::FontHeading)
        .SetBold(true);
}

// The item of a dialog with its message and one main button at buttonY.
UI_TipItem& DialogItem(DialogFrame frame, Vector2 contentSize, float contentY, float buttonY,
                       float buttonWidth = Theme::DialogWidth - 2 * Theme::SpaceXL) {
    UI_TipItem& item = frame.root.AddComponent<UI_TipItem>();
    item.Canvas = frame.root.GetComponent<engine::CanvasGroup>();
    // Empty at first: the message is set later through the item, as BuildPrivacyPrompt does.
    item.Content = &Body(frame.card, "Content", "", contentSize, Vector2{0, contentY});
    item.BtnClick = &VB::TextButton(frame.card.transform(), "BtnClick", DefaultButtonText,
                                    Vector2{buttonWidth, Theme::ButtonHeight}, Vector2{0, buttonY}, Theme::Accent,
                                    Theme::TextOnAccent);
    // Needs BtnClick to be set already, because the caption is found through it.
    item.BtnText = &Caption(*item.BtnClick, "BtnText");
    // Dialogs stay until pressed on every showing, not only the first.
    item.DontRecycle = true;
    return item;
}

// 520 by 200 units: the dialog's width less 40 on either side.
constexpr Vector2 MessageSize{Theme::DialogWidth - 2 * Theme::SpaceL, 200};

void BuildConfirm(UI_TipWindow& window) {
    // In the 420-high card the message covers y from -50 to 150 and the button from -178 to -82,
    // which leaves 32 units between them and 32 below the button.
    window.ConfirmItem = &DialogItem(Frame(window.transform(), "ConfirmItem", Vector2{Theme::DialogWidth, 420}),
                                     MessageSize, 50, -130);
}

void BuildChose(UI_TipWindow& window) {
    DialogFrame frame = Frame(window.transform(), "ChoseItem", Vector2{Theme::DialogWidth, 420});
    // The two buttons share 520 units with a gap of 24, so each is 248 wide and its centre lies
    // 136 from the middle: one spans -260 to -12, the other 12 to 260.
    constexpr float halfWidth = (Theme::DialogWidth - 2 * Theme::SpaceL - Theme::SpaceM) / 2;
    constexpr float offset = (halfWidth + Theme::SpaceM) / 2;
    UI_TipItem& item = DialogItem(frame, MessageSize, 50, -130, halfWidth);
    // DialogItem centres its button, so it has to be moved right to make room for the cancel
    // button.
    engine::RectOf(*item.BtnClick)->anchoredPosition = Vector2{offset, -130};
    item.BtnCancel = &VB::TextButton(frame.card.transform(), "BtnCancel", "取 消",
                                     Vector2{halfWidth, Theme::ButtonHeight}, Vector2{-offset, -130},
                                     Theme::SurfaceMuted, Theme::TextPrimary);
    // This is the one dialog here that sets the cancel fields; in the others they keep their
    // initial values.
    item.BtnCancelText = &Caption(*item.BtnCancel, "BtnCancelText");
    window.ChoseItem = &item;
}

engine::Slider& ProgressBar(GameObject& card, float y) {
    GameObject& bar = VB::Object(card.transform(), "ProgressBar");
    VB::Place(bar, Vector2{Theme::DialogWidth - 2 * Theme::SpaceXL, Theme::ProgressBarHeight}, Vector2{0, y});
    // Half the height as radius gives the bar round ends; the fill uses the same radius so that
    // its ends match.
    VB::Panel(bar, Theme::SurfaceMuted, Theme::ProgressBarHeight / 2);
    GameObject& fill = VB::Object(bar.transform(), "Fill");
    VB::Stretch(fill);
    VB::Panel(fill, Theme::Accent, Theme::ProgressBarHeight / 2);
    auto& slider = bar.AddComponent<engine::Slider>();
    // Shows progress only; the user cannot drag it.
    slider.interactable = false;
    slider.transition = engine::SelectableTransition::None;
    // The fill is stretched over the whole bar when created. The slider has to know it before the
    // value is set, so that the zero can apply to it.
    slider.fillRect = fill.rectTransform();
    slider.SetValue(0);
    return slider;
}

void BuildProgress(UI_TipWindow& window) {
    DialogFrame frame = Frame(window.transform(), "ProgressItem", Vector2{Theme::DialogWidth, 460});
    // The message is lower than in the other dialogs, 160 units, and ends at y = 30; the bar takes
    // -34 to -6 and the button starts at -102.
    UI_TipItem& item = DialogItem(frame, Vector2{MessageSize.x, 160}, 110, -150);
    item.ProgressBar = &ProgressBar(frame.card, -20);
    window.ProgressItem = &item;
}

void BuildTextureTip(UI_TipWindow& window) {
    DialogFrame frame = Frame(window.transform(), "TextureTipItem", Vector2{Theme::DialogWidth, 640});
    GameObject& illustration = VB::Object(frame.card.transform(), "Illustration");
    // The disc covers y from 100 to 280, and the message below it ends at 60, so 40 units stay
    // free between them.
    VB::Place(illustration, Vector2{180, 180}, Vector2{0, 190});
    engine::Image& disc = illustration.AddComponent<engine::Image>();
    // The shared sprite is white; the tint belongs to this image alone and leaves other users of
    // the sprite unchanged.
    disc.SetSprite(Theme::CircleSprite());
    disc.SetColor(Theme::AccentSoft);
    disc.raycastTarget = false;
    GameObject& mark = VB::Object(illustration.transform(), "Mark");
    VB::Stretch(mark);
    VB::Label(mark, "!", 110, Theme::Accent).SetBold(true);
    window.TextureTipItem = &DialogItem(frame, MessageSize, -40, -220);
}

constexpr const char* PrivacyPromptText =
    "欢迎使用Tobrin！\n开始之前，请阅读并同意《用户服务协议》与《隐私政策》。"
    "你的昵称、设计和提醒只保存在本机与你的Tobrin上。";

void BuildPrivacyPrompt(UI_TipWindow& window) {
    DialogFrame frame = Frame(window.transform(), "UserFirstPrivacyItem", Vector2{Theme::DialogWidth, 560});
    Title(frame.card, "用户协议与隐私政策", 200);
    // The card is 560 high: the title ends at y = 170, the message runs from 140 to -100 and the
    // button from -142 to -238.
    UI_TipItem& item = DialogItem(frame, Vector2{MessageSize.x, 240}, 20, -190);
    // Both setters come after DialogItem, which creates the texts they fill. The button's caption
    // offers to view the agreements; the buttons that say agree are on the two panels.
    item.SetContent(PrivacyPromptText);
    item.SetButtonText("查看协议");
    window.UserFirstPrivacyItem = &item;
}

// The panel that shows these terms has no scrolling, so longer terms must still fit its text box
// of 560 by 640 units.
constexpr const char* ServiceText =
    "1. Tobrin是桌面显示设备的配套应用，用于设计主页、装扮角色和管理提醒。\n"
    "2. 你创作的内容归你所有，只保存在本机，并在你同步时通过局域网发送到你的Tobrin。\n"
    "3. 请勿用本应用制作违法或侵犯他人权利的内容。\n"
    "4. 我们会持续改进应用，功能可能随版本更新而变化。";

constexpr const char* PrivacyText =
    "1. 我们只在本机保存你的昵称、设计、角色装扮和提醒。\n"
    "2. 读取相册仅用于你选择的照片，照片不会上传到任何服务器。\n"
    "3. 应用只在局域网内查找并连接你的Tobrin。\n"
    "4. 你可以随时在系统设置中关闭相册权限。";

// An agreement panel: a hidden group with a title, the terms and one agree button.
engine::CanvasGroup& AgreementPanel(UI_TipWindow& window, const char* name, const char* title, const char* text,
                                    const char* buttonName, engine::Ref<engine::Button>& button) {
    // A panel gets no UI_TipItem: the window handles it through the returned group and the button.
    // In the 1000-high card the text spans y from -280 to 360, between the title and the button.
    DialogFrame frame = Frame(window.transform(), name, Vector2{Theme::CardWidth, 1000});
    Title(frame.card, title, 420);
    Body(frame.card, "Content", text, Vector2{Theme::CardWidth - 2 * Theme::SpaceL, 640}, Vector2{0, 40},
         Theme::FontCaption)
        .SetAlignment(engine::TextAnchor::UpperLeft);
    // An output parameter: this writes straight into the window's field that the caller passed.
    button = &VB::TextButton(frame.card.transform(), buttonName, "同 意", Vector2{Theme::CardWidth - 160, 96},
                             Vector2{0, -400}, Theme::Accent, Theme::TextOnAccent);
    return *frame.root.GetComponent<engine::CanvasGroup>();
}

constexpr const char* LetterText =
    "亲爱的用户：\n\n"
    "谢谢你把Tobrin带回家。它会在桌面上陪着你：显示你设计的主页、你装扮的角色，"
    "还会在时间到了的时候提醒你该做的事。\n\n"
    "Tobrin还在成长，我们很想听听你的想法。点击“去看看”了解更多玩法，"
    "或者通过“意见反馈”告诉我们你的建议。\n\n"
    "祝你每天都有好心情！";

void BuildLetter(UI_TipWindow& window) {
    DialogFrame frame = Frame(window.transform(), "LetterTipWindow", Vector2{Theme::CardWidth, 1120});
    UI_LetterWindow& letter = frame.root.AddComponent<UI_LetterWindow>();
    GameObject& header = VB::Object(frame.card.transform(), "Header");
    // As wide as the card and 160 high around y = 480, the header reaches 560, exactly the top of
    // the 1120-high card. Title and close button use the same y to sit on its middle line.
    VB::Place(header, Vector2{Theme::CardWidth, 160}, Vector2{0, 480});
    VB::Panel(header, Theme::AccentSoft, Theme::RadiusLarge);
    Title(frame.card, "致Tobrin用户的一封信", 480);
    Body(frame.card, "Content", LetterText, Vector2{Theme::CardWidth - 2 * Theme::SpaceL, 620}, Vector2{0, 60},
         Theme::FontBody)
        .SetAlignment(engine::TextAnchor::UpperLeft);
    constexpr float closeSize = 72;
    // With a card half-width of 320 the button's centre is at x = 248, so its right edge stays 36
    // units inside the card.
    letter.BtnBack = &VB::TextButton(frame.card.transform(), "BtnBack", "×", Vector2{closeSize, closeSize},
                                     Vector2{Theme::CardWidth / 2 - closeSize, 480}, Theme::Surface,
                                     Theme::TextSecondary);
    letter.BtnRead = &VB::TextButton(frame.card.transform(), "BtnRead", "去看看",
                                     Vector2{Theme::CardWidth - 160, Theme::ButtonHeight}, Vector2{0, -330},
                                     Theme::Accent, Theme::TextOnAccent);
    // Two buttons of 228 and a gap of 24 add up to 480, the width of the button above, so the
    // outer edges line up at -240 and 240.
    constexpr float halfWidth = (Theme::CardWidth - 160 - Theme::SpaceM) / 2;
    constexpr float offset = (halfWidth + Theme::SpaceM) / 2;
    letter.BtnFeedBack = &VB::TextButton(frame.card.transform(), "BtnFeedBack", "意见反馈",
                                         Vector2{halfWidth, 84}, Vector2{-offset, -450}, Theme::SurfaceMuted,
                                         Theme::TextPrimary);
    letter.BtnCallUs = &VB::TextButton(frame.card.transform(), "BtnCallUs", "联系我们", Vector2{halfWidth, 84},
                                       Vector2{offset, -450}, Theme::SurfaceMuted, Theme::TextPrimary);
    window.LetterTipWindow = &letter;
}

// 560 by 96 units. The width is kept, while the height is only a start value that the size fitter
// replaces.
constexpr Vector2 ToastSize{Theme::CardWidth - 80, Theme::ToastHeight};
// Top and bottom space around a toast's text: one line makes a pill of ToastHeight.
constexpr float ToastPadding = 30;

// Makes one toast under the given parent. Unlike DialogItem it leaves DontRecycle at its default
// and sets no BtnText, as a toast has no caption of its own.
UI_TipItem& BuildToast(engine::Transform& parent) {
    GameObject& root = VB::Object(parent, "TipItem");
    root.rectTransform()->sizeDelta = ToastSize;
    engine::CanvasGroup& group = VB::Group(root, false);
    VB::Panel(root, Theme::ToastFill, Theme::RadiusMedium);
    UI_TipItem& item = root.AddComponent<UI_TipItem>();
    item.Canvas = &group;
    // The whole toast is its button: a tap dismisses it.
    item.BtnClick = &root.AddComponent<engine::Button>();
    // The pill grows with its text: a permission notice runs to three lines.
    auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
    // The side padding of 40 leaves 480 units for the text; the vertical padding of 30 leaves 36
    // of a 96-unit pill for one line.
    column.padding = {Theme::SpaceL, Theme::SpaceL, ToastPadding, ToastPadding};
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    column.childForceExpandHeight = false;
    // Only the height follows the content. The column passes on the wrapped text's preferred
    // height plus the padding, so both components are needed for the pill to grow.
    root.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    GameObject& content = VB::Object(root.transform(), "Content");
    item.Content = &VB::Label(content, "", Theme::FontBody, Theme::TextOnAccent);
    item.Content->SetWrap(true);
    return item;
}

void BuildToastRoots(UI_TipWindow& window) {
    GameObject& tipRoot = VB::Object(window.transform(), "TipRoot");
    // On the reference canvas this is 560 by 780 around y = -390, which is the lower half of the
    // screen.
    VB::Place(tipRoot, Vector2{ToastSize.x, Theme::CanvasHeight / 2}, Vector2{0, -Theme::CanvasHeight / 4});
    auto& column = tipRoot.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = Theme::SpaceS;
    column.childAlignment = engine::TextAnchor::MiddleCenter;
    // Each toast sizes itself with its own fitter, so the column only places them, 16 units apart;
    // controlling their size as well would set two layouts against each other.
    column.childControlWidth = false;
    column.childControlHeight = false;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;
    window.TipRoot = &tipRoot.transform();

    GameObject& cacheRoot = VB::Object(window.transform(), "CacheRoot");
    VB::Place(cacheRoot, Vector2{0, 0}, Vector2{0, 0});
    // The hidden group also hides whatever is put under this root, so items there need no hiding
    // of their own.
    VB::Group(cacheRoot, false);
    window.CacheRoot = &cacheRoot.transform();
    // Stores the function itself: no toast exists until the window calls it with a parent.
    window.ItemTemplate = BuildToast;
}

void BuildMask(UI_TipWindow& window) {
    GameObject& mask = VB::Object(window.transform(), "Mask");
    VB::Stretch(mask);
    // Invisible: it only catches presses.
    mask.AddComponent<engine::Image>().SetColor(engine::Color{0, 0, 0, 0});
    window.Mask = &VB::Group(mask, false);
}

}  // namespace

UI_TipWindow& BuildTipWindow(engine::Transform& parent) {
    GameObject& root = VB::Object(parent, "UITipWindow");
    VB::Stretch(root);
    // The window's own group starts shown, while each dialog, panel and the mask has a hidden
    // group of its own and can be shown separately.
    VB::Group(root, true);
    UI_TipWindow& window = root.AddComponent<UI_TipWindow>();
    BuildLetter(window);
    // One call fills two fields: the group is returned, and the button is written through the last
    // argument. The text constant and the button field must belong to the same agreement.
    window.Privacy = &AgreementPanel(window, "Privacy", "隐私政策", PrivacyText, "BtnPrivacy", window.BtnPrivacy);
    window.Sevices = &AgreementPanel(window, "Sevices", "用户服务协议", ServiceText, "BtnService", window.BtnService);
    BuildPrivacyPrompt(window);
    BuildTextureTip(window);
    BuildProgress(window);
    BuildChose(window);
    BuildConfirm(window);
    BuildToastRoots(window);
    BuildMask(window);
    return window;
}

}  // namespace app
