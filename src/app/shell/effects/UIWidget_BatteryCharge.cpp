#include "app/shell/effects/UIWidget_BatteryCharge.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace app {

void UIWidget_BatteryCharge::Start() {
    currentStatus = platform::BatteryStatus::NotCharging;
    UpdateBatteryCharge();
    curInterval = Interval;
}

void UIWidget_BatteryCharge::Update() {
    accTime += engine::Time::deltaTime();
    if (curInterval <= accTime) {
        UpdateBatteryCharge();
        accTime = 0;
    }
}

void UIWidget_BatteryCharge::UpdateBatteryCharge() {
    platform::DeviceUtils& device = platform::DeviceUtils::Current();
    const float level = device.GetBatteryLevel();
    powerProgress_ = level / 100.0f;
    const platform::BatteryStatus status = device.GetBatteryStatus();
    PowerBar->SetFillAmount(powerProgress_);
    // Shortest text that reads back as the same number: 85 as "85", 85.5 as "85.5".
    PowerValue->SetText(fmt::format("{}", level));
    SetBarColour(status);
}

void UIWidget_BatteryCharge::SetBarColour(platform::BatteryStatus status) {
    const bool low = powerProgress_ <= LowProgress;
    if (status == currentStatus) {
        // The charging colour gives way to Low on the next reading at a low level.
        if (low) PowerBar->SetColor(Low);
        return;
    }
    currentStatus = status;
    if (status == platform::BatteryStatus::Charging)
        PowerBar->SetColor(Charging);
    else
        PowerBar->SetColor(low ? Low : Normal);
}

}  // namespace app
