#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Selected, Pressed, Disabled };

// Base of the controls: interactable only when it and every canvas group above it
// are, tints its target graphic by state (pressed, selected, disabled), and takes
// the selection when pressed.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // Graphic tinted by state; the graphic on the same object unless set.
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool IsInteractable();
    SelectionState currentSelectionState();
    bool isPressed() const { return pressed_; }
    bool isSelected() const { return selected_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    // The tint for the state, applied at once (no fade, so frames stay deterministic).
    void ApplyTransition();

private:
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace engine
