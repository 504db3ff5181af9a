/*
 * Builds the battery gauge as nested boxes and connects them to the component that drives it. The
 * case is a filled panel with a smaller one laid inside, which leaves a rim visible, and the
 * charge bar lies within that. The level text takes the space left of the case. The component
 * receives its three state colours, the bar and the text here, while the text itself starts empty.
 */
#include "app/scene/BatteryGaugeView.h"

#include "app/scene/Theme.h"
#include "app/scene/ViewBuilder.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Vector2;

namespace {

constexpr Vector2 CaseSize{52, 26};
constexpr float Rim = 3;
constexpr float ValueWidth = 56;

}  // namespace

UIWidget_BatteryCharge& BuildBatteryGauge(engine::Transform& statusBar) {
    engine::GameObject& gauge = ViewBuilder::Object(statusBar, "UIBattery");
    // The gauge is as wide as case and text together, 52 + 56 = 108 units, and is anchored to the
    // bar's right edge with a margin.
    ViewBuilder::Pin(gauge, Vector2{1, 0.5f}, Vector2{CaseSize.x + ValueWidth, CaseSize.y}, Vector2{-Theme::SpaceL, 0});
    auto& battery = gauge.AddComponent<UIWidget_BatteryCharge>();
    battery.Normal = Theme::Success;
    battery.Charging = Theme::Secondary;
    battery.Low = Theme::Danger;

    engine::GameObject& casing = ViewBuilder::Object(gauge.transform(), "Case");
    ViewBuilder::Pin(casing, Vector2{1, 0.5f}, CaseSize, Vector2{0, 0});
    ViewBuilder::Panel(casing, Theme::TextSecondary, Theme::RadiusSmall / 2).raycastTarget = false;
    engine::GameObject& inside = ViewBuilder::Object(casing.transform(), "Inside");
    ViewBuilder::Inset(inside, Rim, Rim, Rim, Rim);
    // The inner radius is smaller by the rim, so both curves run parallel and the rim keeps its
    // width around the corners.
    ViewBuilder::Panel(inside, Theme::Surface, Theme::RadiusSmall / 2 - Rim).raycastTarget = false;

    engine::GameObject& bar = ViewBuilder::Object(inside.transform(), "PowerBar");
    // Half a rim of air on each side: the inside measures 46 by 20, which leaves 43 by 17 for the
    // bar.
    ViewBuilder::Inset(bar, Rim / 2, Rim / 2, Rim / 2, Rim / 2);
    auto& fill = bar.AddComponent<engine::Image>();
    // A filled image shows a part of itself from the left, so the charge can change without
    // resizing the bar.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::FillOrigin::Left);
    fill.raycastTarget = false;
    battery.PowerBar = &fill;

    engine::GameObject& value = ViewBuilder::Object(gauge.transform(), "PowerValue");
    // Narrower than its share of the gauge, which leaves a small gap between the right-aligned
    // text and the case.
    ViewBuilder::Pin(value, Vector2{0, 0.5f}, Vector2{ValueWidth - Theme::SpaceXS, CaseSize.y}, Vector2{0, 0});
    battery.PowerValue =
        &ViewBuilder::Label(value, "", Theme::FontSmall, Theme::TextPrimary, engine::TextAnchor::MiddleRight);
    return battery;
}

}  // namespace app
