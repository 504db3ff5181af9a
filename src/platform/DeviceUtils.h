#pragma once

namespace platform {

// The battery service's status values.
enum class BatteryStatus { Unknown = 1, Charging = 2, Discharging = 3, NotCharging = 4, Full = 5 };

// What the app asks of the phone's utility package.
class DeviceUtils {
public:
    virtual ~DeviceUtils() = default;

    // Charge in percent, 0 to 100.
    virtual float GetBatteryLevel() = 0;
    virtual BatteryStatus GetBatteryStatus() = 0;

    // The one the app's components use; not owned, null unsets it.
    static void SetCurrent(DeviceUtils* device) { current_ = device; }
    // Throws std::logic_error when none is set.
    static DeviceUtils& Current();

private:
    static inline DeviceUtils* current_ = nullptr;
};

}  // namespace platform
