/*
 * Checks how DeviceUtilsDesktop turns a folder of power-supply files into a battery level and
 * status, and how the current DeviceUtils is set. The fixture aims the reader at a temporary
 * folder; each test writes supplies there and then reads, sometimes rewriting files between
 * readings. Where no battery counts, the expected answer is 100 percent with status Unknown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "../app/storage/TempFolder.h"
#include "platform/DeviceUtils.h"
#include "platform/DeviceUtilsDesktop.h"
#include "platform/FakeDeviceUtils.h"

namespace platform {
namespace {

// A power-supply folder laid out as the kernel does, one folder per supply.
class PowerSupplyFixture : public testing::Test {
protected:
    // An empty argument leaves that file unwritten, which is how tests describe a missing entry.
    // It does not delete a file from an earlier call.
    void Supply(const std::string& name, const std::string& type, const std::string& capacity,
                const std::string& status) {
        const std::filesystem::path folder = root / name;
        std::filesystem::create_directories(folder);
        if (!type.empty()) Write(folder / "type", type);
        if (!capacity.empty()) Write(folder / "capacity", capacity);
        if (!status.empty()) Write(folder / "status", status);
    }
    void Battery(const std::string& capacity, const std::string& status, const std::string& name = "BAT0") {
        Supply(name, "Battery", capacity, status);
    }
    static void Write(const std::filesystem::path& path, const std::string& line) {
        // Opening truncates, so writing the same supply again replaces its value. The line ending
        // means the reader has to match texts and numbers despite a trailing newline.
        std::ofstream(path) << line << '\n';
    }

    app::testing::TempFolder folder;
    std::filesystem::path root = folder.Path();
    // Built from root, which is built from folder, so these three must keep their order.
    DeviceUtilsDesktop device{root};
};

struct StatusCase {
    const char* text;
    BatteryStatus status;
};

// GoogleTest finds this by argument-dependent lookup and prints the status text in place of the
// struct's raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class StatusText : public PowerSupplyFixture, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusText, ReadsAsTheServiceValue) {
    Battery("50", GetParam().text);
    EXPECT_EQ(device.GetBatteryStatus(), GetParam().status);
}

// Matching is exact: lower-case "charging" and unfamiliar words both give Unknown.
INSTANTIATE_TEST_SUITE_P(KernelTexts, StatusText,
                         testing::Values(StatusCase{"Charging", BatteryStatus::Charging},
                                         StatusCase{"Discharging", BatteryStatus::Discharging},
                                         StatusCase{"Not charging", BatteryStatus::NotCharging},
                                         StatusCase{"Full", BatteryStatus::Full},
                                         StatusCase{"Unknown", BatteryStatus::Unknown},
                                         StatusCase{"charging", BatteryStatus::Unknown},
                                         StatusCase{"Sparking", BatteryStatus::Unknown}),
                         [](const testing::TestParamInfo<StatusCase>& info) {
                             // Test names may not contain spaces, and the index keeps them unique:
                             // "Not charging" at index 2 becomes "Notcharging2".
                             std::string name = info.param.text;
                             std::erase(name, ' ');
                             return name + std::to_string(info.index);
                         });

// These match Android's BatteryManager status constants, so reordering the enum would change what
// a cast to int yields.
TEST(BatteryStatusValues, AreTheBatteryServiceNumbers) {
    EXPECT_EQ(static_cast<int>(BatteryStatus::Unknown), 1);
    EXPECT_EQ(static_cast<int>(BatteryStatus::Charging), 2);
    EXPECT_EQ(static_cast<int>(BatteryStatus::Discharging), 3);
    EXPECT_EQ(static_cast<int>(BatteryStatus::NotCharging), 4);
    EXPECT_EQ(static_cast<int>(BatteryStatus::Full), 5);
}

TEST_F(PowerSupplyFixture, LevelIsTheCapacityInPercent) {
    Battery("85", "Discharging");
    EXPECT_EQ(device.GetBatteryLevel(), 85.0f);
}

TEST_F(PowerSupplyFixture, EveryReadingLooksAgain) {
    Battery("85", "Discharging");
    EXPECT_EQ(device.GetBatteryLevel(), 85.0f);
    // Overwrites the files of the same BAT0; the same device object must report the new values, so
    // nothing may be cached.
    Battery("20", "Charging");
    EXPECT_EQ(device.GetBatteryLevel(), 20.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Charging);
}

// The level is clamped to 0..100: 104 reads as 100 and -3 as 0.
TEST_F(PowerSupplyFixture, LevelsBeyondTheScaleAreKeptOnIt) {
    Battery("104", "Full");
    EXPECT_EQ(device.GetBatteryLevel(), 100.0f);
    Battery("-3", "Discharging");
    EXPECT_EQ(device.GetBatteryLevel(), 0.0f);
}

TEST_F(PowerSupplyFixture, NoSupplyFolderAtAllReadsAsFull) {
    // Constructing on a folder that does not exist must work too, with the fallback values
    // appearing on reading.
    DeviceUtilsDesktop missing{root / "absent"};
    EXPECT_EQ(missing.GetBatteryLevel(), 100.0f);
    EXPECT_EQ(missing.GetBatteryStatus(), BatteryStatus::Unknown);
}

TEST_F(PowerSupplyFixture, MainsOnlyReadsAsFull) {
    Supply("AC", "Mains", "", "");
    EXPECT_EQ(device.GetBatteryLevel(), 100.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Unknown);
}

TEST_F(PowerSupplyFixture, PeripheralBatteriesDoNotCount) {
    Supply("hidpp_battery_0", "Battery", "40", "Discharging");
    // A scope of "Device" marks a battery that powers a peripheral; without this file the 40
    // percent above would be a candidate.
    Write(root / "hidpp_battery_0" / "scope", "Device");
    EXPECT_EQ(device.GetBatteryLevel(), 100.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Unknown);

    // The peripheral stays in place, so the reader has to pass over it and still find the system
    // battery.
    Battery("62", "Charging", "BAT1");
    EXPECT_EQ(device.GetBatteryLevel(), 62.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Charging);
}

// BAT1 is created first to show that name order decides, not creation order. AC sorts before both
// but is skipped for its type.
TEST_F(PowerSupplyFixture, FirstBatteryByNameCounts) {
    Battery("30", "Discharging", "BAT1");
    Battery("70", "Full", "BAT0");
    Supply("AC", "Mains", "", "");
    EXPECT_EQ(device.GetBatteryLevel(), 70.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Full);
}

// Level and status fall back separately: a missing status leaves 55 readable, and the unparsable
// "lots" gives 100 while Discharging is still reported.
TEST_F(PowerSupplyFixture, MissingStatusIsUnknownAndBadCapacityIsFull) {
    Battery("55", "");
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Unknown);
    EXPECT_EQ(device.GetBatteryLevel(), 55.0f);

    Battery("lots", "Discharging");
    EXPECT_EQ(device.GetBatteryLevel(), 100.0f);
    EXPECT_EQ(device.GetBatteryStatus(), BatteryStatus::Discharging);
}

TEST(DeviceUtilsCurrent, IsTheOneSetAndRefusesNone) {
    DeviceUtils::SetCurrent(nullptr);
    EXPECT_THROW(DeviceUtils::Current(), std::logic_error);
    FakeDeviceUtils fake;
    DeviceUtils::SetCurrent(&fake);
    EXPECT_EQ(&DeviceUtils::Current(), &fake);
    // The fake is a local, so the global pointer must be cleared before it goes out of scope.
    DeviceUtils::SetCurrent(nullptr);
}

}  // namespace
}  // namespace platform
