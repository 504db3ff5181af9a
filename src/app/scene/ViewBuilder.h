#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace app {

// The small steps every view builder repeats, with the theme's values as defaults, so
// each window file reads as its layout and nothing else.
class ViewBuilder {
public:
    // A new UI object named name under parent.
    static engine::GameObject& Object(engine::Transform& parent, std::string name);
    // Centred in its parent at position (units from the parent's centre).
    static engine::RectTransform& Place(engine::GameObject& object, engine::Vector2 size, engine::Vector2 position);
    // Anchored at anchor (0..1 of the parent) with the same point of itself as pivot.
    static engine::RectTransform& Pin(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 size,
                                      engine::Vector2 position);
    // A band across the whole parent width, pinned to its top (top true) or bottom.
    static engine::RectTransform& Band(engine::GameObject& object, bool top, float height);
    // Fills the parent.
    static engine::RectTransform& Stretch(engine::GameObject& object);
    // Fills the parent less the given margins.
    static engine::RectTransform& Inset(engine::GameObject& object, float left, float top, float right, float bottom);

    // A rounded panel in colour; radius 0 gives a plain rectangle.
    static engine::Image& Panel(engine::GameObject& object, engine::Color colour, float radius);
    // A label that lets presses through.
    static engine::Text& Label(engine::GameObject& object, const std::string& text, int size, engine::Color colour,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A rounded button with its caption in a child "Text".
    static engine::Button& TextButton(engine::Transform& parent, std::string name, const std::string& caption,
                                      engine::Vector2 size, engine::Vector2 position, engine::Color fill,
                                      engine::Color captionColour);
    // A full-screen dim layer named "Backdrop" that keeps presses from the windows below.
    static engine::Image& Backdrop(engine::Transform& parent);
    // A canvas group on object, hidden (alpha 0, no input) when visible is false.
    static engine::CanvasGroup& Group(engine::GameObject& object, bool visible);
};

}  // namespace app
