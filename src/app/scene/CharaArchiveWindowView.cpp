/*
 * Builds the character archive window: a sheet at the bottom of the screen with a header, a hint
 * and a scrolling list of captioned text fields. The list starts without rows. The window is given
 * the list's root, BuildRow as its row template and the configuration, which is what it needs to
 * create the rows itself. Sizes depend on each other, as the list begins where the header's
 * heights add up to and grows with the preferred heights of its rows.
 */
#include "app/scene/CharaArchiveWindowView.h"

#include "app/character/CharaArchiveConfig.h"
#include "app/character_editor/UI_ArchiveItem.h"
#include "app/character_editor/UI_CharaArchiveWindow.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;
using VB = ViewBuilder;

constexpr const char* TitleText = "角色档案";
constexpr const char* HintText = "写下它的小档案，完成后随角色一起保存";
constexpr const char* BackText = "返回";
constexpr const char* CompletedText = "完成";
constexpr const char* FieldPlaceholder = "点这里填写";

// Tall enough for six rows without scrolling on the reference canvas.
constexpr float SheetHeight = Theme::CanvasHeight * 0.84f;
constexpr float HintHeight = 40;
// Sum of everything above the list: the gap over the title bar, the bar, the hint and a gap below
// it. BuildList uses it as its top inset, so a change to the header's parts moves the list along.
constexpr float HeaderHeight = Theme::SpaceM + Theme::TitleBarHeight + HintHeight + Theme::SpaceS;
constexpr float HeaderButtonWidth = 150;
constexpr float HeaderButtonHeight = 72;
constexpr float HandleWidth = 72;
constexpr float HandleHeight = 8;
// Caption and field take 44 + 84 = 128 of these 160 units, and the remaining 32 are for the gaps
// around them.
constexpr float RowHeight = 160;
constexpr float CaptionHeight = 44;
constexpr float FieldHeight = 84;

engine::Button& HeaderButton(engine::Transform& header, const char* name, const char* caption, float x,
                             engine::Color fill, engine::Color captionColour) {
    engine::Button& button = VB::TextButton(header, name, caption, Vector2{HeaderButtonWidth, HeaderButtonHeight},
                                            Vector2{x, 0}, fill, captionColour);
    // Relies on TextButton having created its caption as a child Text, since the result is
    // dereferenced unchecked.
    button.GetComponentInChildren<engine::Text>()->SetBold(true);
    return button;
}

void BuildHeader(engine::Transform& sheet, UI_CharaArchiveWindow& window) {
    GameObject& handle = VB::Object(sheet, "Handle");
    VB::Pin(handle, Vector2{0.5f, 1}, Vector2{HandleWidth, HandleHeight}, Vector2{0, -Theme::SpaceS});
    // A radius of half the height, 8 / 2 = 4, rounds the ends completely.
    VB::Panel(handle, Theme::Divider, HandleHeight / 2).raycastTarget = false;

    GameObject& header = VB::Object(sheet, "TitleBar");
    VB::Band(header, true, Theme::TitleBarHeight).anchoredPosition = Vector2{0, -Theme::SpaceM};
    GameObject& title = VB::Object(header.transform(), "Title");
    VB::Stretch(title);
    VB::Label(title, TitleText, Theme::FontHeading, Theme::TextPrimary).SetBold(true);

    // Distance of a button's centre from the header's centre. On the 720 wide canvas it is 360 -
    // 75 = 285 less the side margin; the negative value places the back button in mirror image on
    // the left.
    const float buttonX = Theme::CanvasWidth / 2 - Theme::SpaceL - HeaderButtonWidth / 2;
    window.BtnBack = &HeaderButton(header.transform(), "BtnBack", BackText, -buttonX, Theme::SurfaceMuted,
                                   Theme::TextPrimary);
    window.Completed = &HeaderButton(header.transform(), "Completed", CompletedText, buttonX, Theme::Accent,
                                     Theme::TextOnAccent);

    GameObject& hint = VB::Object(sheet, "Hint");
    // Moved down by the same gap and bar height that HeaderHeight counts, so the hint sits
    // directly under the title bar.
    VB::Band(hint, true, HintHeight).anchoredPosition = Vector2{0, -Theme::SpaceM - Theme::TitleBarHeight};
    VB::Label(hint, HintText, Theme::FontSmall, Theme::TextSecondary);
}

// A scrolling column of rows; returns the column the rows go under.
engine::Transform& BuildList(engine::Transform& sheet) {
    GameObject& view = VB::Object(sheet, "ScrollView");
    VB::Inset(view, Theme::SpaceL, HeaderHeight, Theme::SpaceL, Theme::SpaceL);
    // Clips the rows to the view, so scrolled rows do not show over the header.
    view.AddComponent<engine::RectMask2D>();
    // A transparent target, so a drag anywhere in the list scrolls it.
    VB::Panel(view, engine::Color{1, 1, 1, 0}, 0);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = VB::Object(view.transform(), "ArchiveDataRoot");
    // The column starts with no height and hangs from the top; the size fitter below gives it the
    // height its rows ask for, which is also the length that can be scrolled.
    auto& contentRect = VB::Band(content, true, 0);
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = Theme::SpaceS;
    column.childControlWidth = true;
    // The column sets each row's height from its preferred height. With forced expansion off, rows
    // stay 160 high instead of sharing out spare room: six need 960 units plus five gaps.
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    column.childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    scroll.content = &contentRect;
    return content.transform();
}

// One row: the caption over a white field holding the line's text.
UI_ArchiveItem& BuildRow(engine::Transform& parent) {
    GameObject& row = VB::Object(parent, "ArchiveItem");
    row.rectTransform()->sizeDelta = Vector2{Theme::CardWidth, RowHeight};
    // The column controls the row's height, so this value counts in the list and not the sizeDelta
    // above.
    row.AddComponent<engine::LayoutElement>().preferredHeight = RowHeight;
    // Not a pointer target, so a drag that starts on the row's surface reaches the transparent
    // panel behind it and scrolls the list.
    VB::Panel(row, Theme::SurfaceMuted, Theme::RadiusMedium).raycastTarget = false;
    UI_ArchiveItem& item = row.AddComponent<UI_ArchiveItem>();

    GameObject& title = VB::Object(row.transform(), "Title");
    VB::Band(title, true, CaptionHeight).anchoredPosition = Vector2{0, -Theme::SpaceS};
    // The band stretches across the row, so a negative width is taken off the row's: twice SpaceM
    // leaves one SpaceM free on each side.
    title.rectTransform()->sizeDelta = Vector2{-2 * Theme::SpaceM, CaptionHeight};
    item.Title = &VB::Label(title, "", Theme::FontCaption, Theme::TextSecondary, engine::TextAnchor::MiddleLeft);

    GameObject& field = VB::Object(row.transform(), "InputText");
    VB::Band(field, false, FieldHeight).anchoredPosition = Vector2{0, Theme::SpaceS};
    field.rectTransform()->sizeDelta = Vector2{-2 * Theme::SpaceS, FieldHeight};
    // Unlike the row's panel, this one stays a pointer target, because a tap on it has to reach
    // the input field.
    engine::Image& background = VB::Panel(field, Theme::Surface, Theme::RadiusSmall);
    auto& input = field.AddComponent<engine::InputField>();
    input.targetGraphic = &background;
    input.caretColor = Theme::Accent;

    GameObject& text = VB::Object(field.transform(), "Text");
    VB::Inset(text, Theme::SpaceM, 0, Theme::SpaceM, 0);
    input.textComponent = &VB::Label(text, "", Theme::FontBody, Theme::TextPrimary, engine::TextAnchor::MiddleLeft);
    GameObject& placeholder = VB::Object(field.transform(), "Placeholder");
    // Same insets as the text, so typed words appear exactly where the placeholder stood.
    VB::Inset(placeholder, Theme::SpaceM, 0, Theme::SpaceM, 0);
    input.placeholder =
        &VB::Label(placeholder, FieldPlaceholder, Theme::FontBody, Theme::Disabled, engine::TextAnchor::MiddleLeft);
    item.InputText = &input;
    return item;
}

}  // namespace

UI_CharaArchiveWindow& BuildCharaArchiveWindow(engine::Transform& parent,
                                               std::shared_ptr<const CharaArchiveConfig> config) {
    GameObject& panel = VB::Object(parent, "UICharaArchiveWindow");
    VB::Stretch(panel);
    VB::Group(panel, false);
    // Added before the sheet, so it lies behind it.
    VB::Backdrop(panel.transform());

    GameObject& sheet = VB::Object(panel.transform(), "Sheet");
    // Rounded at the top only: the lower corners sit below the screen edge.
    VB::Band(sheet, false, SheetHeight + Theme::RadiusLarge).anchoredPosition = Vector2{0, -Theme::RadiusLarge};
    VB::Panel(sheet, Theme::Surface, Theme::RadiusLarge);
    GameObject& body = VB::Object(sheet.transform(), "Body");
    // The sheet is taller by one radius and lowered by as much. This inset takes that hidden strip
    // off again, so the content ends at the screen edge and the visible height remains
    // SheetHeight, 1560 * 0.84 = 1310.4 units.
    VB::Inset(body, 0, 0, 0, Theme::RadiusLarge);

    UI_CharaArchiveWindow& window = panel.AddComponent<UI_CharaArchiveWindow>();
    BuildHeader(body.transform(), window);
    window.ArchiveDataRoot = &BuildList(body.transform());
    // Passed as a function, not as a finished row: each call makes a fresh row under the parent it
    // is given.
    window.Template = BuildRow;
    window.Config = std::move(config);
    return window;
}

UI_CharaArchiveWindow& BuildCharaArchiveWindow(engine::Transform& parent, const std::filesystem::path& assetsFolder) {
    const CharaArchiveConfig config = CharaArchiveConfig::Load(assetsFolder / CharaArchiveConfig::FileName);
    // The loaded configuration is copied into shared ownership, so the window can keep it after
    // this local one is gone.
    return BuildCharaArchiveWindow(parent, std::make_shared<const CharaArchiveConfig>(config));
}

}  // namespace app
