/*
 * Feeds a battery gauge made-up levels and statuses and checks the bar's colour and fill, the
 * number shown and the moments of reading. The fixture installs a fake device as the current one,
 * and a test sets its answers before stepping the engine, because the gauge picks them up only
 * when a reading falls due. Two rules decide the colour: a changed status recolours the bar, and a
 * level of 20 or less turns it low when the status has not just changed to charging. When neither
 * applies, the bar keeps the colour it had, so the order of readings matters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "engine/ui/Image.h"
#include "platform/FakeDeviceUtils.h"

namespace app {
namespace {

using platform::BatteryStatus;

// Differs from all three gauge colours, so a bar that was never recoloured can be told from one
// set to normal.
const engine::Color Unset{0.5f, 0.5f, 0.5f, 1};
const engine::Color NormalColour{0, 1, 0, 1};
const engine::Color ChargingColour{0, 0, 1, 1};
const engine::Color LowColour{1, 0, 0, 1};

// The gauge with its bar and number, reading a fake battery; it starts with the first frame.
class BatteryFixture : public EffectsFixture {
protected:
    BatteryFixture() {
        // Has to be in place before the first frame, when the gauge takes its first reading. The
        // destructor clears it again, since the device dies with the fixture while the current
        // pointer is static.
        platform::DeviceUtils::SetCurrent(&device);
        bar.SetType(engine::ImageType::Filled);
        bar.SetColor(Unset);
        gauge.PowerBar = &bar;
        gauge.PowerValue = &value;
        gauge.Normal = NormalColour;
        gauge.Charging = ChargingColour;
        gauge.Low = LowColour;
    }
    ~BatteryFixture() override { platform::DeviceUtils::SetCurrent(nullptr); }

    void Battery(float level, BatteryStatus status) {
        device.batteryLevel = level;
        device.batteryStatus = status;
    }
    // Starts the gauge (first frame) with this reading.
    void StartAt(float level, BatteryStatus status) {
        Battery(level, status);
        engine.Step();
    }
    // Steps to the next reading (Interval seconds on, give or take a frame) with these answers.
    void NextReading(float level, BatteryStatus status) {
        Battery(level, status);
        const int before = device.levelReads;
        // At 30 frames per second 160 frames are about 5.3 seconds, just over the default interval
        // of five. A gauge that stopped reading therefore ends the loop and fails the check below;
        // a test with a longer Interval would need a higher limit.
        for (int frame = 0; frame < 160 && device.levelReads == before; ++frame) engine.Step();
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(device.levelReads, before + 1);
    }

    platform::FakeDeviceUtils device;
    engine::Image& bar = Object("PowerBar").AddComponent<engine::Image>();
    engine::Text& value = Label("PowerValue");
    UIWidget_BatteryCharge& gauge = Object("UIBattery").AddComponent<UIWidget_BatteryCharge>();
};

TEST_F(BatteryFixture, DischargingAtStartShowsTheLevelInTheNormalColour) {
    StartAt(85, BatteryStatus::Discharging);
    EXPECT_EQ(bar.color(), NormalColour);
    EXPECT_EQ(value.text(), "85");
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.85f);
    EXPECT_FLOAT_EQ(gauge.PowerProgress(), 0.85f);
}

struct FirstReadingCase {
    // Doubles as the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    float level;
    BatteryStatus status;
    engine::Color colour;
};

// Found by GoogleTest through its argument type; failures then print the case name instead of raw
// bytes.
void PrintTo(const FirstReadingCase& reading, std::ostream* out) { *out << reading.name; }

class FirstReading : public BatteryFixture, public testing::WithParamInterface<FirstReadingCase> {};

TEST_P(FirstReading, TakesTheColourOfLevelAndStatus) {
    StartAt(GetParam().level, GetParam().status);
    EXPECT_EQ(bar.color(), GetParam().colour);
}

// The limit is inclusive and the level is compared unrounded: 20 is low, 20.5 is not. At 15 and
// charging both rules could apply, and the change to charging wins.
INSTANTIATE_TEST_SUITE_P(
    Readings, FirstReading,
    testing::Values(
        FirstReadingCase{"ExactlyTwentyIsLow", 20, BatteryStatus::Discharging, LowColour},
        FirstReadingCase{"ExactlyTwentyFullIsLow", 20, BatteryStatus::Full, LowColour},
        FirstReadingCase{"JustAboveTwentyIsNormal", 20.5f, BatteryStatus::Unknown, NormalColour},
        FirstReadingCase{"ChargingWhenLowShowsCharging", 15, BatteryStatus::Charging, ChargingColour},
        FirstReadingCase{"ChargingWhenHighShowsCharging", 90, BatteryStatus::Charging, ChargingColour},
        // The status it starts from: no change, so only a low level recolours.
        FirstReadingCase{"NotChargingHighKeepsTheLayoutColour", 85, BatteryStatus::NotCharging, Unset},
        FirstReadingCase{"NotChargingLowIsLow", 10, BatteryStatus::NotCharging, LowColour}),
    [](const testing::TestParamInfo<FirstReadingCase>& info) { return info.param.name; });

TEST_F(BatteryFixture, ChargerAtFifteenShowsChargingThenLowUntilTheStatusChanges) {
    StartAt(15, BatteryStatus::Charging);
    EXPECT_EQ(bar.color(), ChargingColour);
    // The status is still charging, so this reading brings no change and the level rule decides:
    // 16 is low.
    NextReading(16, BatteryStatus::Charging);
    EXPECT_EQ(bar.color(), LowColour);
    // 25 is above the limit and the status is the same, so nothing recolours the bar and the old
    // low colour stays.
    NextReading(25, BatteryStatus::Charging);
    EXPECT_EQ(bar.color(), LowColour);
    EXPECT_EQ(value.text(), "25");
    NextReading(26, BatteryStatus::Discharging);
    EXPECT_EQ(bar.color(), NormalColour);
}

TEST_F(BatteryFixture, DroppingToTwentyTurnsLowWithoutAStatusChange) {
    StartAt(40, BatteryStatus::Discharging);
    // The first reading already used up the change to discharging; from here on only the level can
    // recolour the bar.
    NextReading(21, BatteryStatus::Discharging);
    EXPECT_EQ(bar.color(), NormalColour);
    NextReading(20, BatteryStatus::Discharging);
    EXPECT_EQ(bar.color(), LowColour);
}

TEST_F(BatteryFixture, PluggingInWhenHighShowsChargingAndKeepsIt) {
    StartAt(60, BatteryStatus::Discharging);
    NextReading(61, BatteryStatus::Charging);
    EXPECT_EQ(bar.color(), ChargingColour);
    NextReading(62, BatteryStatus::Charging);
    EXPECT_EQ(bar.color(), ChargingColour);
}

TEST_F(BatteryFixture, LevelTextIsTheShortestNumber) {
    // The text follows the float without padding: 85.5 keeps its decimal, while 100 and 0 show
    // none.
    StartAt(85.5f, BatteryStatus::Discharging);
    EXPECT_EQ(value.text(), "85.5");
    NextReading(100, BatteryStatus::Full);
    EXPECT_EQ(value.text(), "100");
    NextReading(0, BatteryStatus::Discharging);
    EXPECT_EQ(value.text(), "0");
    EXPECT_EQ(bar.fillAmount(), 0.0f);
}

TEST_F(BatteryFixture, ReadsAtStartAndThenEveryFiveSeconds) {
    StartAt(50, BatteryStatus::Discharging);
    EXPECT_EQ(device.levelReads, 1);
    EXPECT_EQ(device.statusReads, 1);
    // 4.9 seconds stay short of the second reading; 0.15 more make 5.05, which leaves a frame or
    // so of slack. Another five reach 10.05 and the third.
    engine.StepSeconds(4.9);
    EXPECT_EQ(device.levelReads, 1);
    engine.StepSeconds(0.15);
    EXPECT_EQ(device.levelReads, 2);
    engine.StepSeconds(5);
    EXPECT_EQ(device.levelReads, 3);
}

TEST_F(BatteryFixture, TheIntervalIsTheOneSetBeforeStart) {
    gauge.Interval = 1;
    StartAt(50, BatteryStatus::Discharging);
    // Comes after the start and must have no effect: one reading at the start and one each near 1,
    // 2 and 3 seconds make four.
    gauge.Interval = 100;
    engine.StepSeconds(3.05);
    EXPECT_EQ(device.levelReads, 4);
}

}  // namespace
}  // namespace app
