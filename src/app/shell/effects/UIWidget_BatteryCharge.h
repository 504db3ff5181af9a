#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/DeviceUtils.h"

namespace app {

// The battery gauge: reads the battery at start and then every Interval seconds.
class UIWidget_BatteryCharge : public engine::Component {
public:
    engine::Ref<engine::Image> PowerBar;
    engine::Ref<engine::Text> PowerValue;
    engine::Color Normal{0.51f, 0.78f, 0.52f, 1};
    engine::Color Charging{0.39f, 0.71f, 0.96f, 1};
    engine::Color Low{0.90f, 0.45f, 0.45f, 1};
    float Interval = 5;

    // Charge fraction 0..1 of the last reading.
    float PowerProgress() const { return powerProgress_; }

    void Start() override;
    void Update() override;
    // Reads level and status from DeviceUtils::Current() and shows them.
    void UpdateBatteryCharge();

private:
    static constexpr float LowProgress = 0.2f;

    void SetBarColour(platform::BatteryStatus status);

    float accTime = 0;
    float curInterval = 0;
    platform::BatteryStatus currentStatus = platform::BatteryStatus::NotCharging;
    float powerProgress_ = 0;
};

}  // namespace app
