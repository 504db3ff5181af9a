/*
 * Builds the frame-rate chip and its label, and hands the label to the FpsDetected component that
 * lives on the chip.
 */
#include "app/scene/FpsReadoutView.h"

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/effects/FpsDetected.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Vector2;

FpsDetected& BuildFpsReadout(engine::Transform& parent, bool active) {
    engine::GameObject& chip = ViewBuilder::Object(parent, "FpsDetected");
    // Anchored to the top left corner; the negative y moves the chip down by the height of the top
    // bar.
    ViewBuilder::Pin(chip, Vector2{0, 1}, Vector2{260, 44}, Vector2{Theme::SpaceS, -Theme::TopBarHeight});
    ViewBuilder::Panel(chip, engine::Color{0.10f, 0.09f, 0.12f, 0.75f}, Theme::RadiusSmall).raycastTarget = false;
    auto& readout = chip.AddComponent<FpsDetected>();

    engine::GameObject& text = ViewBuilder::Object(chip.transform(), "FPS");
    ViewBuilder::Inset(text, Theme::SpaceS, 0, Theme::SpaceS, 0);
    engine::Text& label = ViewBuilder::Label(text, FpsDetected::wait, Theme::FontSmall, Theme::TextOnAccent,
                                             engine::TextAnchor::MiddleLeft);
    // Lets colour tags inside the text take effect instead of being shown as characters.
    label.SetSupportRichText(true);
    readout.FPS = &label;
    // Comes last, so FPS is already set whichever state the caller asked for.
    chip.SetActive(active);
    return readout;
}

}  // namespace app
