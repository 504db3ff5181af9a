#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/DeviceUtils.h"

namespace platform {

// The desktop's battery from the kernel's power-supply folder. The first system
// battery in name order counts (peripherals such as a mouse do not); a machine
// without one reads as full at 100 % with status Unknown.
class DeviceUtilsDesktop : public DeviceUtils {
public:
    static constexpr const char* PowerSupplyRoot = "/sys/class/power_supply";

    explicit DeviceUtilsDesktop(std::filesystem::path powerSupplyRoot = PowerSupplyRoot);

    float GetBatteryLevel() override;
    BatteryStatus GetBatteryStatus() override;

    // "Charging", "Not charging", ...: anything else is Unknown.
    static BatteryStatus ParseStatus(const std::string& text);

private:
    // The battery's folder, looked up again at every reading (batteries come and go).
    std::optional<std::filesystem::path> FindBattery() const;

    std::filesystem::path root_;
};

}  // namespace platform
