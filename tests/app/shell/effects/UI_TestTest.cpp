/*
 * Runs the test window on a simulated screen, accelerometer and wall clock and compares its three
 * texts with exact strings. The screen size is written once at the start, while time and
 * acceleration are refreshed on each frame, so the tests change an input and step again to tell
 * the two apart. Input, screen and TimeManager are shared by the whole process, so the constructor
 * sets them before the first frame.
 */
#include <date/date.h>
#include <gtest/gtest.h>

#include <chrono>

#include "EffectsFixture.h"
#include "app/reminders/TimeManager.h"
#include "app/shell/effects/UI_Test.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// The test window with all three texts, a 720 x 1560 screen and a Shanghai wall clock.
class TestWindowFixture : public EffectsFixture {
protected:
    TestWindowFixture() {
        engine::Input::Reset();
        engine::Screen::SetSize(720, 1560);
        clock.SetTimeZone("Asia/Shanghai");
        clock.SetLocal(date::local_days{date::year{2026} / 3 / 7} + 9h + 5min + 7s);
        TimeManager::Instance().SetClock(&clock);
        window.Text_Resolution = &resolution;
        window.Text_TimeData = &timeData;
        window.Text_GValue = &gValue;
    }
    ~TestWindowFixture() override {
        // The manager outlives the fixture, so it must let go of the clock before that member is
        // destroyed.
        TimeManager::Instance().SetClock(nullptr);
        engine::Input::Reset();
    }

    UI_Test& window = Object("UITest").AddComponent<UI_Test>();
    engine::Text& resolution = Label("Text_Resolution");
    engine::Text& timeData = Label("Text_TimeData");
    engine::Text& gValue = Label("Text_GValue");
};

TEST_F(TestWindowFixture, ShowsTheScreenSizeAtStartOnly) {
    engine.Step();
    EXPECT_EQ(resolution.text(), "720*1560");
    engine::Screen::SetSize(1080, 2340);
    engine.Step();
    EXPECT_EQ(resolution.text(), "720*1560");
}

TEST_F(TestWindowFixture, ShowsLocalTimeAndAccelerationEveryFrame) {
    engine::Input::InjectAcceleration({0.1f, -9.81f, 0.5f});
    engine.Step();
    EXPECT_EQ(gValue.text(), "(0.10, -9.81, 0.50)");
    // The frame advanced the clock by a thirtieth of a second.
    EXPECT_EQ(timeData.text(), "2026/03/07 09:05:07");

    engine::Input::InjectAcceleration({0, 0, -1});
    // 7 seconds plus one frame plus 53 is just over 60, so the minute rolls over and the seconds
    // show 00.
    engine.StepSeconds(53);
    EXPECT_EQ(gValue.text(), "(0.00, 0.00, -1.00)");
    EXPECT_EQ(timeData.text(), "2026/03/07 09:06:00");
}

TEST_F(TestWindowFixture, RunsWithoutTheOptionalTexts) {
    // Two ways for a text to be absent: this one is merely unassigned and stays empty, the next is
    // destroyed while the window was set to use it.
    window.Text_TimeData = nullptr;
    scene().DestroyImmediate(gValue.gameObject());
    engine.StepFrames(3);
    EXPECT_EQ(resolution.text(), "720*1560");
    EXPECT_EQ(timeData.text(), "");
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(TestWindowFixture, IsAWindowThatShowsAndHides) {
    engine.Step();
    window.Hide();
    EXPECT_FALSE(window.Active());
    window.Show();
    EXPECT_TRUE(window.Active());
}

}  // namespace
}  // namespace app
