/*
 * Reads charge and status from small text files below the root folder. Both getters first let
 * FindBattery pick a folder and then read one file in it, with nothing cached, so two calls in a
 * row may see different states. A battery that vanishes between those steps gives the same
 * fallback as having none.
 */
#include "platform/DeviceUtilsDesktop.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr float FullLevel = 100.0f;

// The file's first line, or nullopt when it cannot be read.
std::optional<std::string> ReadLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    // An empty file has no line and gives nullopt, while a blank first line gives an empty string.
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

bool IsSystemBattery(const std::filesystem::path& supply) {
    // A supply without a readable type passes as a battery here, which leaves the capacity check
    // below to decide.
    if (ReadLine(supply / "type").value_or("Battery") != "Battery") return false;
    // Keyboards, mice and pads report scope "Device"; the machine's own battery has "System" or none.
    if (ReadLine(supply / "scope").value_or("System") == "Device") return false;
    return std::filesystem::exists(supply / "capacity");
}

std::optional<float> ParseCapacity(const std::string& text) {
    int percent = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
    // The whole text must be a number: "85" gives 85, but "85%" stops at the sign and gives
    // nullopt. A number out of range is clamped, so "120" gives 100.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return static_cast<float>(std::clamp(percent, 0, 100));
}

}  // namespace

DeviceUtilsDesktop::DeviceUtilsDesktop(std::filesystem::path powerSupplyRoot)
    : root_(std::move(powerSupplyRoot)) {}

std::optional<std::filesystem::path> DeviceUtilsDesktop::FindBattery() const {
    std::error_code error;
    std::vector<std::filesystem::path> supplies;
    // The error code keeps a missing folder from throwing; it simply yields no supplies. An error
    // midway ends the loop with the entries found so far.
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error))
        supplies.push_back(it->path());
    // Directory order is unspecified; sorting makes repeated readings pick the same battery, BAT0
    // before BAT1.
    std::sort(supplies.begin(), supplies.end());
    for (const std::filesystem::path& supply : supplies) {
        if (IsSystemBattery(supply)) return supply;
    }
    return std::nullopt;
}

float DeviceUtilsDesktop::GetBatteryLevel() {
    const std::optional<std::filesystem::path> battery = FindBattery();
    if (!battery) return FullLevel;
    const std::optional<std::string> capacity = ReadLine(*battery / "capacity");
    return capacity ? ParseCapacity(*capacity).value_or(FullLevel) : FullLevel;
}

BatteryStatus DeviceUtilsDesktop::GetBatteryStatus() {
    const std::optional<std::filesystem::path> battery = FindBattery();
    if (!battery) return BatteryStatus::Unknown;
    return ParseStatus(ReadLine(*battery / "status").value_or("Unknown"));
}

BatteryStatus DeviceUtilsDesktop::ParseStatus(const std::string& text) {
    if (text == "Charging") return BatteryStatus::Charging;
    if (text == "Discharging") return BatteryStatus::Discharging;
    if (text == "Not charging") return BatteryStatus::NotCharging;
    if (text == "Full") return BatteryStatus::Full;
    return BatteryStatus::Unknown;
}

}  // namespace platform
