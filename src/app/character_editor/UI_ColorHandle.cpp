/*
 * Init replaces the colour and all three callbacks together, so nothing of an earlier caller stays
 * behind except the alpha value.
 */
#include "app/character_editor/UI_ColorHandle.h"

#include <utility>

namespace app {

void UI_ColorHandle::Init(float r, float g, float b, ColorCallback onGetColor, ColorCallback onUpdateColor,
                          BackCallback onBack) {
    colorValue.r = r;
    colorValue.g = g;
    colorValue.b = b;
    OnColorSelect = std::move(onGetColor);
    OnUpdateColor = std::move(onUpdateColor);
    OnBackAct = std::move(onBack);
}

}  // namespace app
