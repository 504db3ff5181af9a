#pragma once

#include <functional>

#include "app/shell/UI_Base.h"
#include "engine/core/Math.h"

namespace app {

// The colour picker of the parts menu: the caller previews every change and restores on back.
class UI_ColorHandle : public UI_Base {
public:
    using ColorCallback = std::function<void(engine::Color)>;
    using BackCallback = std::function<void()>;

    // Confirm.
    ColorCallback OnColorSelect;
    // Live change.
    ColorCallback OnUpdateColor;
    BackCallback OnBackAct;

    // Takes the colour to edit (its own alpha kept) and the caller's callbacks.
    void Init(float r, float g, float b, ColorCallback onGetColor, ColorCallback onUpdateColor, BackCallback onBack);

    engine::Color ColorValue() const { return colorValue; }

private:
    engine::Color colorValue = engine::Color::White();
};

}  // namespace app
