/*
 * Checks which line a tap gets and when a tap counts at all. The first half calls QueryAudioData
 * directly, with battery, clock and break mode set per case, and identifies the source of the
 * returned line. The second half holds a simulated finger on the screen and follows the path from
 * hit test to table draw to bubble, counting draws in the fixture's `draws`. Those tests first
 * launch and spend the long-time-no-see line through LaunchReady, since that line would otherwise
 * answer before the table does.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Live2dControllerFixture.h"
#include "app/shell/UIManager.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/Camera.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

namespace app::charactertest {
namespace {

using namespace std::chrono_literals;
using platform::BatteryStatus;

// The source that answered a query. Nothing stands for a null result.
enum class Chosen { Batteryless, LongTimeNoSee, Morning, TapLine, BreakLine, Nothing };

struct RuleCase {
    const char* name;
    // Low includes 20: the cases expect the battery line at 20 and no longer at 21.
    float batteryPercent;
    BatteryStatus status;
    // The tap asked about; an earlier tap, when there is one, came `sincePrevious` before it.
    int hour;
    // Zero, named FirstTap, means that no earlier query is made.
    std::chrono::seconds sincePrevious;
    bool breakMode;
    bool emptyTable;
    Chosen expected;
};

constexpr std::chrono::seconds FirstTap{0};

class TapLineRules : public Live2dControllerFixture, public ::testing::WithParamInterface<RuleCase> {
protected:
    // The special lines are recognised by address, because QueryAudioData hands back pointers to
    // the controller's own members; a copy with equal text would not match. Table lines are
    // recognised by FileName. An unknown name fails the test and then counts as Nothing.
    Chosen Identify(const AudioData* data) {
        Live2dController& controller = Controller();
        if (!data) return Chosen::Nothing;
        if (data == &controller.BatterylessData) return Chosen::Batteryless;
        if (data == &controller.longTimeNoSeeData) return Chosen::LongTimeNoSee;
        if (data == &controller.MorningData) return Chosen::Morning;
        if (data->FileName == "tap_hello") return Chosen::TapLine;
        if (data->FileName == "break_yawn") return Chosen::BreakLine;
        ADD_FAILURE() << "unexpected line " << data->FileName;
        return Chosen::Nothing;
    }
};

TEST_P(TapLineRules, TheFirstRuleThatHoldsChoosesTheLine) {
    const RuleCase& tested = GetParam();
    battery.batteryLevel = tested.batteryPercent;
    battery.batteryStatus = tested.status;
    // The launch is set back by the gap so that the tested query lands exactly on the hour. With
    // hour 8 and a gap of 30 s, the app starts at 07:59:30, the earlier query happens there, and
    // advancing the clock by 30 s makes the tested one happen at 08:00:00.
    const date::local_seconds asked = date::local_days{date::year{2026} / 3 / 4} + std::chrono::hours{tested.hour};
    Launch(asked - tested.sincePrevious);
    Live2dController& controller = Controller();
    controller.BatterylessData = *Line("battery_low", "没电了");
    controller.longTimeNoSeeData = *Line("long_time", "好久不见");
    controller.MorningData = *Line("morning", "早上好");
    if (!tested.emptyTable) {
        controller.InteractAudioConfig = CountedTable({Line("tap_hello", "你好")});
        controller.BreakAudioConfig = CountedTable({Line("break_yawn", "休息一下")});
    }
    // Set before the earlier query too, so both queries run in the same mode.
    controller.SetBreakMode(tested.breakMode);

    // The earlier query starts the interval that the tested one is measured against. It is the
    // first since launch, so it must get the long-time-no-see line unless the battery rule comes
    // first; any other answer means the set-up is wrong, and the test stops there.
    if (tested.sincePrevious != FirstTap) {
        ASSERT_EQ(Identify(controller.QueryAudioData()), tested.batteryPercent <= 20 && tested.status != BatteryStatus::Charging
                                                             ? Chosen::Batteryless
                                                             : Chosen::LongTimeNoSee);
        tester().clock().Advance(static_cast<double>(tested.sincePrevious.count()));
    }
    EXPECT_EQ(Identify(controller.QueryAudioData()), tested.expected);
}

// The rows pin both the order of the rules and their edges. Battery beats long absence, which
// beats morning: the first tap at 8 still gets the long-time line. On the hour, 6 and 10 count as
// morning while 5 and 11 do not. A gap of 600 s is not long, 601 s is. Only when none of these
// holds does a table answer, and break mode decides which one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapLineRules,
    ::testing::Values(
        RuleCase{"LowAndNotCharging", 20, BatteryStatus::Discharging, 14, FirstTap, false, false, Chosen::Batteryless},
        RuleCase{"LowAndFullCountsAsNotCharging", 20, BatteryStatus::Full, 14, FirstTap, false, false,
                 Chosen::Batteryless},
        RuleCase{"LowButCharging", 20, BatteryStatus::Charging, 14, FirstTap, false, false, Chosen::LongTimeNoSee},
        RuleCase{"JustAboveLow", 21, BatteryStatus::Discharging, 14, FirstTap, false, false, Chosen::LongTimeNoSee},
        RuleCase{"FirstTapInTheMorning", 80, BatteryStatus::Discharging, 8, FirstTap, false, false,
                 Chosen::LongTimeNoSee},
        RuleCase{"HalfAMinuteLaterAtEight", 80, BatteryStatus::Discharging, 8, 30s, false, false, Chosen::Morning},
        RuleCase{"SixIsMorning", 80, BatteryStatus::Discharging, 6, 30s, false, false, Chosen::Morning},
        RuleCase{"TenIsMorning", 80, BatteryStatus::Discharging, 10, 30s, false, false, Chosen::Morning},
        RuleCase{"FiveIsNot", 80, BatteryStatus::Discharging, 5, 30s, false, false, Chosen::TapLine},
        RuleCase{"ElevenIsNot", 80, BatteryStatus::Discharging, 11, 30s, false, false, Chosen::TapLine},
        RuleCase{"TenMinutesIsNotLong", 80, BatteryStatus::Discharging, 14, 600s, false, false, Chosen::TapLine},
        RuleCase{"JustOverTenMinutes", 80, BatteryStatus::Discharging, 14, 601s, false, false, Chosen::LongTimeNoSee},
        RuleCase{"BreakModeTable", 80, BatteryStatus::Discharging, 14, 30s, true, false, Chosen::BreakLine},
        RuleCase{"EmptyTable", 80, BatteryStatus::Discharging, 14, 30s, false, true, Chosen::Nothing}),
    [](const auto& info) { return info.param.name; });

// Afternoon, the long-time-no-see line already spent, so taps draw from the tap table.
class CharacterTaps : public Live2dControllerFixture {
protected:
    void LaunchReady(std::vector<std::shared_ptr<AudioData>> lines) {
        Launch();
        Live2dController& controller = Controller();
        controller.InteractAudioConfig = CountedTable(std::move(lines));
        // Taps are ignored while this is off, as the NoInteraction case below shows.
        controller.CanInteract = true;
        controller.QueryAudioData();
        // Restarts the count so that the tests see only draws caused by their own taps.
        draws = 0;
    }
    // The origin of the model's space, which lies in the middle of the head's hit shape.
    engine::Vector2 Head() { return ScreenOf({0, 0}); }
};

TEST_F(CharacterTaps, ATapOnTheHeadPlaysALineWithItsBubbleUntilItsTimeIsUp) {
    LaunchReady({Line("tap_hello", "你好呀", 1)});
    Hold(Head());
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(BubbleText(), "你好呀");

    // Held on, the finger starts nothing new while the bubble counts down.
    Hold(Head(), 20);
    EXPECT_EQ(draws, 1);
    tester().WaitSeconds(0.5);
    EXPECT_FALSE(BubbleShown());
    // The same touch that drew nothing during the countdown draws again now, so it was the bubble
    // that held it off.
    Hold(Head());
    EXPECT_EQ(draws, 2);
}

TEST_F(CharacterTaps, ALineWithoutTextOpensNoBubbleSoTheNextFrameOfTheFingerPlaysAnother) {
    LaunchReady({Line("tap_sigh", "", 2)});
    // Two frames down and the frame the finger lifts: each one plays a line.
    Hold(Head(), 2);
    EXPECT_EQ(draws, 3);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(CharacterTaps, AnEmptyTableAnswersNothing) {
    LaunchReady({});
    Hold(Head());
    EXPECT_FALSE(BubbleShown());
}

struct TapPlace {
    const char* name;
    engine::Vector2 model;  // where in the model's space the finger lands
    bool answered;
};

class CharacterTapPlaces : public CharacterTaps, public ::testing::WithParamInterface<TapPlace> {};

// The line has text, so its bubble blocks a second draw within the same hold and an answered tap
// counts exactly 1.
TEST_P(CharacterTapPlaces, OnlyTheHitShapesOfLayerTenAnswer) {
    LaunchReady({Line("tap_hello", "你好呀")});
    Hold(ScreenOf(GetParam().model));
    EXPECT_EQ(draws, GetParam().answered ? 1 : 0);
    EXPECT_EQ(BubbleShown(), GetParam().answered);
}

// The head shape reaches past 0.9 but not as far as 1.3 along x. The decoy is a hit shape too, so
// a test that ignored layers would answer there.
INSTANTIATE_TEST_SUITE_P(Places, CharacterTapPlaces,
                         ::testing::Values(TapPlace{"HeadCentre", {0, 0}, true}, TapPlace{"HeadCorner", {0.9f, -0.9f}, true},
                                           TapPlace{"BesideTheHead", {1.3f, 0}, false},
                                           TapPlace{"DecoyOnAnotherLayer", TestModel::DecoyCentre, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CharacterTaps, ATapOutsideModelRectIsNotTestedEvenOverTheHitShape) {
    LaunchReady({Line("tap_hello", "你好呀")});
    // Taken before the move, so the finger goes to where the head was and not to where it is now.
    const engine::Vector2 head = Head();
    // The shown character moves away to the right half; the same screen point is now outside it.
    Controller().ModelRect->anchoredPosition = engine::Vector2{720, 0};
    tester().StepFrames(1);
    Hold(head);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(BubbleShown());
}

struct BlockCase {
    const char* name;
    bool canInteract;
    bool tipShown;
    bool dialogAssigned;
    bool answered;
};

// Each blocked row differs from Free in a single field, so a failure points at one condition.
class CharacterTapBlocks : public CharacterTaps, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(CharacterTapBlocks, TapsAreTestedOnlyWhenNothingHoldsThemOff) {
    const BlockCase& tested = GetParam();
    LaunchReady({Line("tap_hello", "你好呀")});
    // Must follow LaunchReady, which turns interaction on.
    Controller().CanInteract = tested.canInteract;
    if (!tested.dialogAssigned) Controller().DialogGroup = nullptr;
    if (tested.tipShown) UI_TipWindow::SetIsTipsShow(true);
    Hold(Head());
    // The flag is static and would outlive this test's objects, so it is cleared before the next
    // test can see it.
    UI_TipWindow::SetIsTipsShow(false);
    EXPECT_EQ(draws, tested.answered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CharacterTapBlocks,
                         ::testing::Values(BlockCase{"Free", true, false, true, true},
                                           BlockCase{"NoInteraction", false, false, true, false},
                                           BlockCase{"TipShowing", true, true, true, false},
                                           BlockCase{"NoBubble", true, false, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CharacterTaps, DisplayDialogShowsTheBubbleWithItsText) {
    // The table is empty, so the text shown can only come from the argument.
    LaunchReady({});
    Controller().DisplayDialog("在呢");
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(BubbleText(), "在呢");
}

TEST_F(CharacterTaps, ANamedLineOfTheCurrentTableOpensItsBubble) {
    LaunchReady({Line("tap_hello", "你好呀"), Line("tap_wave", "挥挥手")});
    Controller().PlayInteract("tap_wave");
    EXPECT_EQ(BubbleText(), "挥挥手");
    // An unknown name is ignored: the bubble keeps the text of the last line found.
    Controller().PlayInteract("no_such_line");
    EXPECT_EQ(BubbleText(), "挥挥手");
    // PlayInteract picks its line by name, which does not count as a draw.
    EXPECT_EQ(draws, 0);
}

}  // namespace
}  // namespace app::charactertest
