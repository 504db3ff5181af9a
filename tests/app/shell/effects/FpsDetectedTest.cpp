/*
 * Checks the frame rate readout: when its text changes, how it is formatted and how fast it
 * follows a new rate. The text is rewritten on frames that are multiples of FrameUpdate, and shows
 * a placeholder until the first second has passed. The rate comes from a smoothed frame time, so
 * tests step enough frames for it to settle before comparing exact text, and change the target
 * frame rate midway to see it move.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EffectsFixture.h"
#include "app/shell/effects/FpsDetected.h"

namespace app {
namespace {

constexpr const char* Wait = "<i>...calculating <b>FPS</b>...</i>";

class FpsFixture : public EffectsFixture {
protected:
    // The label is declared before the readout, which is added to the label's object; the body
    // then links the two.
    explicit FpsFixture(int framesPerSecond = 60) : EffectsFixture(framesPerSecond) { readout.FPS = &text; }

    engine::Text& text = Label("FPS");
    FpsDetected& readout = text.gameObject().AddComponent<FpsDetected>();
};

// Sixty frames of a sixtieth add up to a hair under a second, so frame 60 still waits;
// the first refresh after the first second is frame 120.
TEST_F(FpsFixture, WaitsUntilTheFirstRefreshAfterTheFirstSecond) {
    engine.Step();
    EXPECT_EQ(text.text(), Wait);
    // Ends on frame 119, one short of the refresh that replaces the placeholder.
    engine.StepFrames(118);
    EXPECT_EQ(text.text(), Wait);
    engine.Step();
    EXPECT_EQ(text.text(), "<color=#81C784><b>FPS: 60</b> (16.7 ms)</color>");
}

struct RateCase {
    int framesPerSecond;
    std::string text;
};

// Found by the test framework when it prints the parameter, giving failures a readable rate.
void PrintTo(const RateCase& c, std::ostream* out) { *out << c.framesPerSecond << " fps"; }

class SteadyRate : public FpsFixture, public testing::WithParamInterface<RateCase> {
protected:
    // The parameter is set before the fixture is constructed, so it can already choose the frame
    // rate here.
    SteadyRate() : FpsFixture(GetParam().framesPerSecond) {}
};

// Frame 120 is the second refresh; by then the smoothing has settled on the rate.
TEST_P(SteadyRate, ShowsTheRateInItsColour) {
    engine.StepFrames(120);
    EXPECT_EQ(text.text(), GetParam().text);
}

// The colour depends on the rate: 30 and 60 share one, while 20 and 10 have their own. The time is
// the inverse of the rate, as in 1000 / 30 = 33.3 ms.
INSTANTIATE_TEST_SUITE_P(Rates, SteadyRate,
                         testing::Values(RateCase{60, "<color=#81C784><b>FPS: 60</b> (16.7 ms)</color>"},
                                         RateCase{30, "<color=#81C784><b>FPS: 30</b> (33.3 ms)</color>"},
                                         RateCase{20, "<color=#FFB74D><b>FPS: 20</b> (50.0 ms)</color>"},
                                         RateCase{10, "<color=#E57373><b>FPS: 10</b> (100.0 ms)</color>"}),
                         [](const testing::TestParamInfo<RateCase>& info) {
                             return std::to_string(info.param.framesPerSecond);
                         });

TEST_F(FpsFixture, RefreshesOnlyOnFramesThatAreMultiplesOfFrameUpdate) {
    engine.StepFrames(120);
    const std::string at60 = text.text();
    engine::Application::SetTargetFrameRate(10);
    // Frame 179 still shows the old text although the rate fell 59 frames ago; frame 180 is the
    // next multiple of 60.
    engine.StepFrames(59);
    EXPECT_EQ(text.text(), at60);
    engine.Step();
    EXPECT_THAT(text.text(), testing::StartsWith("<color=#E57373>"));
}

TEST_F(FpsFixture, ShorterRefreshFollowsTheRateSooner) {
    readout.FrameUpdate = 5;
    engine.StepFrames(120);
    engine::Application::SetTargetFrameRate(20);
    // After 60 frames the remaining gap is 0.9^60, about 0.2 percent of the change, so the rate
    // reads as 20.
    engine.StepFrames(60);
    EXPECT_THAT(text.text(), testing::StartsWith("<color=#FFB74D><b>FPS: 20</b>"));
}

// Five frames at 20 after settling at 60: each frame moves the average a tenth of the way,
// 0.05 - (0.05 - 1/60) * 0.9^5 = 30.3 ms.
TEST_F(FpsFixture, TheReadoutFollowsAChangeGradually) {
    readout.FrameUpdate = 5;
    engine.StepFrames(120);
    engine::Application::SetTargetFrameRate(20);
    engine.StepFrames(5);
    // The inverse of 30.3 ms is 33, so the colour is still the one for 30 and above although
    // frames now arrive at 20.
    EXPECT_EQ(text.text(), "<color=#81C784><b>FPS: 33</b> (30.3 ms)</color>");
}

TEST_F(FpsFixture, ANonPositiveRefreshRefreshesEveryFrame) {
    readout.FrameUpdate = 0;
    // Frame 61 is the first past the full second. An interval of 60 would still show the
    // placeholder here, so the colour proves a refresh outside those multiples.
    engine.StepFrames(61);
    EXPECT_THAT(text.text(), testing::StartsWith("<color=#81C784>"));
    EXPECT_TRUE(log.ErrorLines().empty());
}

}  // namespace
}  // namespace app
