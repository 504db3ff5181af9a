/*
 * Builds the photo picker as a backdrop with a card over it, and the card as title, scroll view,
 * message and cancel button. The grid starts empty: the picker gets the content transform and a
 * function that builds one cell, and can fill the grid from these. Scrolling depends on three
 * parts working together: the view clips, the grid arranges the cells, and the size fitter makes
 * the content as tall as its rows.
 */
#include "app/scene/GalleryPickerView.h"

#include "app/photos/UI_GalleryPicker.h"
#include "app/photos/UI_GalleryPickerItem.h"
#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;
using VB = ViewBuilder;

constexpr const char* TitleText = "选择照片";
constexpr const char* CancelText = "取 消";

// A grey cell until its thumbnail arrives; the whole cell is the pick button.
UI_GalleryPickerItem& BuildItem(engine::Transform& parent) {
    GameObject& root = VB::Object(parent, "GalleryPickerItem");
    VB::Place(root, Vector2{Theme::GalleryCellSize, Theme::GalleryCellSize}, Vector2{0, 0});
    auto& item = root.AddComponent<UI_GalleryPickerItem>();
    VB::Panel(root, Theme::SurfaceMuted, Theme::RadiusSmall);
    item.BtnPick = &root.AddComponent<engine::Button>();

    GameObject& thumbnail = VB::Object(root.transform(), "Thumbnail");
    // The inset leaves a rim of the grey panel visible around the photo.
    VB::Inset(thumbnail, Theme::SpaceXS, Theme::SpaceXS, Theme::SpaceXS, Theme::SpaceXS);
    item.Thumbnail = &thumbnail.AddComponent<engine::RawImage>();
    // Presses pass through the photo to the cell's panel, which belongs to the button.
    item.Thumbnail->raycastTarget = false;
    return item;
}

}  // namespace

UI_GalleryPicker& BuildGalleryPicker(engine::Transform& parent) {
    GameObject& root = VB::Object(parent, "UIGalleryPicker");
    VB::Stretch(root);
    VB::Group(root, false);
    // Made before the card, so it is drawn behind it.
    VB::Backdrop(root.transform());
    auto& picker = root.AddComponent<UI_GalleryPicker>();

    GameObject& card = VB::Object(root.transform(), "Panel");
    // The margin is taken off twice, once above and once below the centred card.
    const float cardHeight = Theme::CanvasHeight - 2 * Theme::GalleryMargin;
    VB::Place(card, Vector2{Theme::CardWidth, cardHeight}, Vector2{0, 0});
    VB::Panel(card, Theme::Surface, Theme::RadiusLarge);

    GameObject& title = VB::Object(card.transform(), "TxtTitle");
    VB::Band(title, true, Theme::TitleBarHeight);
    picker.TxtTitle = &VB::Label(title, TitleText, Theme::FontHeading, Theme::TextPrimary);
    picker.TxtTitle->SetBold(true);

    // Room for the cancel button with SpaceM both under and over it, so the list ends before the
    // button begins.
    const float bottom = Theme::ButtonHeight + 2 * Theme::SpaceM;
    GameObject& view = VB::Object(card.transform(), "ScrollView");
    VB::Inset(view, Theme::SpaceM, Theme::TitleBarHeight, Theme::SpaceM, bottom);
    // Clips the cells that are scrolled out of the view.
    view.AddComponent<engine::RectMask2D>();
    // A transparent target, so a drag anywhere in the view scrolls it.
    VB::Panel(view, engine::Color{1, 1, 1, 0}, 0);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = VB::Object(view.transform(), "Content");
    // Attached to the top edge with no height of its own; the size fitter below supplies it, so
    // the content grows as rows are added.
    auto& contentRect = VB::Band(content, true, 0);
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = Vector2{Theme::GalleryCellSize, Theme::GalleryCellSize};
    grid.spacing = Vector2{Theme::SpaceS, Theme::SpaceS};
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    grid.constraintCount = Theme::GalleryColumns;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    scroll.content = &contentRect;
    picker.Content = &content.transform();

    GameObject& message = VB::Object(card.transform(), "TxtMessage");
    // The message shares the card with the list and is made after it, so it shows over the empty
    // grid. It has no text until the picker sets one.
    VB::Place(message, Vector2{Theme::CardWidth - 2 * Theme::SpaceL, 200}, Vector2{0, 0});
    picker.TxtMessage = &VB::Label(message, "", Theme::FontBody, Theme::TextSecondary);
    picker.TxtMessage->SetWrap(true);

    // The y value counts from the card's centre down to its bottom edge, then up by the margin and
    // half the button. With a card 1000 high, a margin of 20 and a button 100 high it is -430, so
    // the button covers -480 to -380.
    picker.BtnCancel = &VB::TextButton(card.transform(), "BtnCancel", CancelText,
                                       Vector2{Theme::ButtonWidth, Theme::ButtonHeight},
                                       Vector2{0, -cardHeight / 2 + Theme::SpaceM + Theme::ButtonHeight / 2},
                                       Theme::SurfaceMuted, Theme::TextPrimary);
    // The prefab is a function, not an object: calling it with a parent makes a new cell there.
    picker.ItemPrefab = &BuildItem;
    return picker;
}

}  // namespace app
