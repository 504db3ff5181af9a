/*
 * Creates UI objects and sets them up in separate steps: placement writes the anchors, pivot, size
 * and offset of an object's RectTransform, and dressing adds an image, text, button or canvas
 * group. Place is Pin at the centre and Inset starts from Stretch, while TextButton and Backdrop
 * chain the small steps into finished parts. Nothing is kept between calls. The placement methods
 * dereference the object's RectTransform, so they need an object that has one.
 */
#include "app/scene/ViewBuilder.h"

#include "app/scene/Theme.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace app {

using engine::Vector2;

// The scene comes from the parent, so a child is created in the scene its parent lives in.
engine::GameObject& ViewBuilder::Object(engine::Transform& parent, std::string name) {
    return engine::CreateUIObject(parent.gameObject().scene(), std::move(name), &parent);
}

engine::RectTransform& ViewBuilder::Place(engine::GameObject& object, Vector2 size, Vector2 position) {
    return Pin(object, Vector2{0.5f, 0.5f}, size, position);
}

// With both anchors on one point, size is the object's own size, and position is the offset
// between two matching points: anchor (1, 1) with position (-10, -10) puts the top right corner 10
// units inside the parent's.
engine::RectTransform& ViewBuilder::Pin(engine::GameObject& object, Vector2 anchor, Vector2 size, Vector2 position) {
    engine::RectTransform& rect = *object.rectTransform();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.pivot = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// The anchors span the width, so a sizeDelta.x of 0 means exactly the parent's width, while height
// counts as given. The pivot lies on the same edge, so the band grows inwards: a top band of
// height 80 covers the parent's top 80 units.
engine::RectTransform& ViewBuilder::Band(engine::GameObject& object, bool top, float height) {
    engine::RectTransform& rect = *object.rectTransform();
    const float edge = top ? 1.0f : 0.0f;
    rect.anchorMin = Vector2{0, edge};
    rect.anchorMax = Vector2{1, edge};
    rect.pivot = Vector2{0.5f, edge};
    rect.sizeDelta = Vector2{0, height};
    rect.anchoredPosition = Vector2{0, 0};
    return rect;
}

engine::RectTransform& ViewBuilder::Stretch(engine::GameObject& object) {
    engine::RectTransform& rect = *object.rectTransform();
    rect.anchorMin = Vector2{0, 0};
    rect.anchorMax = Vector2{1, 1};
    rect.pivot = Vector2{0.5f, 0.5f};
    rect.sizeDelta = Vector2{0, 0};
    rect.anchoredPosition = Vector2{0, 0};
    return rect;
}

engine::RectTransform& ViewBuilder::Inset(engine::GameObject& object, float left, float top, float right,
                                          float bottom) {
    engine::RectTransform& rect = Stretch(object);
    // Under stretched anchors sizeDelta is the difference from the parent's size, hence the minus
    // signs, and the centre moves by half the difference of opposite margins. Left 30 and right 10
    // in a parent 400 wide give a width of 360 and an x offset of 10.
    rect.sizeDelta = Vector2{-(left + right), -(top + bottom)};
    rect.anchoredPosition = Vector2{(left - right) / 2, (bottom - top) / 2};
    return rect;
}

engine::Image& ViewBuilder::Panel(engine::GameObject& object, engine::Color colour, float radius) {
    auto& image = object.AddComponent<engine::Image>();
    // Sliced drawing stretches the middle of the sprite and keeps its corners in shape at
    // different panel sizes. Without a radius no sprite is set.
    if (radius > 0) {
        image.SetSprite(Theme::RoundedPanelSprite(radius));
        image.SetType(engine::ImageType::Sliced);
        image.SetPixelsPerUnitMultiplier(Theme::PanelBorderScale);
    }
    image.SetColor(colour);
    return image;
}

engine::Text& ViewBuilder::Label(engine::GameObject& object, const std::string& text, int size, engine::Color colour,
                                 engine::TextAnchor alignment) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(colour);
    label.raycastTarget = false;
    return label;
}

engine::Button& ViewBuilder::TextButton(engine::Transform& parent, std::string name, const std::string& caption,
                                        Vector2 size, Vector2 position, engine::Color fill,
                                        engine::Color captionColour) {
    engine::GameObject& object = Object(parent, std::move(name));
    Place(object, size, position);
    // Half the height as radius gives fully round ends: a button of 300 by 80 gets a radius of 40.
    engine::Image& background = Panel(object, fill, size.y / 2);
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &background;
    engine::GameObject& text = Object(object.transform(), "Text");
    Stretch(text);
    Label(text, caption, Theme::FontButton, captionColour);
    return button;
}

engine::Image& ViewBuilder::Backdrop(engine::Transform& parent) {
    engine::GameObject& object = Object(parent, "Backdrop");
    Stretch(object);
    // Raycast target on purpose: a tap beside a dialog must not reach the window below.
    return Panel(object, Theme::DimBackdrop, 0);
}

// The three values change together, because a group with only its alpha at 0 would be invisible
// and still catch presses.
engine::CanvasGroup& ViewBuilder::Group(engine::GameObject& object, bool visible) {
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.alpha = visible ? 1.0f : 0.0f;
    group.interactable = visible;
    group.blocksRaycasts = visible;
    return group;
}

}  // namespace app
