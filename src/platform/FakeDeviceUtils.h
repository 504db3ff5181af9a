#pragma once

#include "platform/DeviceUtils.h"

namespace platform {

// Answers from its fields and counts the readings.
class FakeDeviceUtils : public DeviceUtils {
public:
    float batteryLevel = 100;
    BatteryStatus batteryStatus = BatteryStatus::Unknown;
    int levelReads = 0;
    int statusReads = 0;

    float GetBatteryLevel() override {
        ++levelReads;
        return batteryLevel;
    }
    BatteryStatus GetBatteryStatus() override {
        ++statusReads;
        return batteryStatus;
    }
};

}  // namespace platform
