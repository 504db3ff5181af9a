/*
 * Builds a small UI scene, drives it by object path through SceneTester, and checks what each step
 * leaves behind. The fixture tests share one scene layout, while the plain tests construct their
 * own tester because the options or the builder are the point. Input goes in as taps, drags,
 * pinches and typing, and results come back through label text, recorder components, the log, the
 * fake platform or the clock. Frame counts and clock readings are compared with worked-out values,
 * so a step added early in a test shifts the numbers expected later.
 */
#include <date/date.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestScene.h"
#include "app/scene/SceneTester.h"
#include "app/shell/ActiveScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/FileBytes.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

class TestSceneFixture : public ::testing::Test {
protected:
    template <typename T>
    T& Component(const char* path) {
        T* component = tester.Find(path).GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    // GoogleTest makes a new fixture object for each test, so every test begins with a freshly
    // built scene and Label at LabelStart.
    SceneTester tester{scenetest::TestScene::Build};
};

TEST_F(TestSceneFixture, TapThroughAFullPathOrSkippingLayoutObjects) {
    // The second path leaves out Layout and Row, and the third names the button alone, so gaps are
    // allowed between named parents as well as above them.
    for (const char* path : {"RootCanvas/Form/Layout/Row/BtnOk", "Form/BtnOk", "BtnOk"}) {
        SCOPED_TRACE(path);
        // Without this reset, the text left by one round would let a tap that does nothing pass in
        // the next.
        tester.Find("Label").GetComponent<engine::Text>()->SetText(scenetest::TestScene::LabelStart);
        tester.Tap(path);
        EXPECT_EQ(tester.ReadText("RootCanvas/Label"), scenetest::TestScene::LabelOk);
    }
}

TEST_F(TestSceneFixture, StepsThatCannotBeDoneNameThePath) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Layout/Form fails although both objects exist, because Form is the parent and a path must
    // run downwards. BtnAway is centred 2000 units right of the middle, while the screen reaches
    // only 360 that way.
    const Case cases[] = {
        {"Form/BtnMissing", "no object at path 'Form/BtnMissing'"},
        {"Layout/Form", "no object at path 'Layout/Form'"},
        {"", "no object at path ''"},
        {"Hidden/BtnHidden", "object at path 'Hidden/BtnHidden' is inactive"},
        {"BtnAway", "object at path 'BtnAway' is off screen"},
        {"EventSystem", "object at path 'EventSystem' is not on a canvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            tester.Tap(c.path);
            // This records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "tap did not fail";
        } catch (const SceneTesterError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // The label is unchanged, so no refused tap reached a handler that writes to it.
    EXPECT_EQ(tester.ReadText("Label"), scenetest::TestScene::LabelStart);
}

TEST_F(TestSceneFixture, ReadTextTakesTheObjectsTextOrTheFirstBelowIt) {
    EXPECT_EQ(tester.ReadText("Label"), scenetest::TestScene::LabelStart);
    // NameInput has no Text of its own, so the empty result comes from its child. Pad has neither
    // a Text nor children, so reading it is an error and not an empty string.
    EXPECT_EQ(tester.ReadText("NameInput"), "");
    EXPECT_THROW(tester.ReadText("Pad"), SceneTesterError);
}

TEST_F(TestSceneFixture, DragMovesOneFingerByTheOffset) {
    tester.Drag("Pad", engine::Vector2{120, -60}, 6);

    const auto& recorder = Component<scenetest::DragRecorder>("Pad");
    EXPECT_EQ(recorder.begins, 1);
    EXPECT_EQ(recorder.ends, 1);
    // The event system starts dragging once past its threshold, so the first
    // step may be spent before the drag begins.
    EXPECT_NEAR(recorder.moved.x / recorder.moved.y, -2.0f, 0.01f);
    // Six steps of (20, -10) make up the offset. Losing the first to the threshold leaves (100,
    // -50), which gives the lower bound and keeps the ratio at -2.
    EXPECT_GE(recorder.moved.x, 100.0f);
    EXPECT_LE(recorder.moved.x, 120.0f);
}

TEST_F(TestSceneFixture, PinchSpreadsTwoFingersAroundTheCentre) {
    const engine::Vector2 centre = tester.ScreenCentre("PinchArea");
    tester.Pinch("PinchArea", 100, 300, 4);

    const auto& recorder = Component<scenetest::PinchRecorder>("PinchArea");
    // The press frame, four moves, and the release frame (the ended touches are still seen).
    ASSERT_EQ(recorder.distances.size(), 6u);
    // The spread grows by (300 - 100) / 4 = 50 a move, giving 100, 150, 200, 250, 300, and the
    // release frame repeats 300.
    EXPECT_FLOAT_EQ(recorder.distances[0], 100);
    EXPECT_FLOAT_EQ(recorder.distances[1], 150);
    EXPECT_FLOAT_EQ(recorder.distances[4], 300);
    EXPECT_FLOAT_EQ(recorder.distances[5], 300);
    for (const engine::Vector2 midpoint : recorder.midpoints) {
        EXPECT_FLOAT_EQ(midpoint.x, centre.x);
        EXPECT_FLOAT_EQ(midpoint.y, centre.y);
    }
    // Placed at (200, -300) from the centre of a 720 x 1560 screen.
    EXPECT_FLOAT_EQ(centre.x, 560);
    // Half the height is 780, and 780 - 300 = 480, so screen y grows upwards.
    EXPECT_FLOAT_EQ(centre.y, 480);
}

TEST_F(TestSceneFixture, TypeFocusesTheFieldAndEndsTheEdit) {
    tester.Type("NameInput", "小明 Ming");

    EXPECT_EQ(Component<engine::InputField>("NameInput").text(), "小明 Ming");
    EXPECT_FALSE(Component<engine::InputField>("NameInput").isFocused());
    // Label is written by the field's onEndEdit listener, so this shows that the edit was finished
    // and not merely that the text arrived.
    EXPECT_EQ(tester.ReadText("Label"), "小明 Ming");
}

TEST_F(TestSceneFixture, TypeIntoSomethingElseFails) {
    EXPECT_THROW(tester.Type("Label", "x"), SceneTesterError);
    EXPECT_EQ(tester.ReadText("Label"), scenetest::TestScene::LabelStart);
}

// LockedInput does have an input field, but its parent group is not interactable. The error
// therefore speaks of the tap, not of a missing field, and the text must stay empty.
TEST_F(TestSceneFixture, TypeIntoAFieldTheTapCannotReachFails) {
    try {
        tester.Type("LockedInput", "x");
        ADD_FAILURE() << "typing did not fail";
    } catch (const SceneTesterError& error) {
        EXPECT_EQ(std::string(error.what()), "input field at path 'LockedInput' did not take the tap");
    }
    EXPECT_EQ(Component<engine::InputField>("LockedInput").text(), "");
}

TEST_F(TestSceneFixture, LogCapturesHandlerLinesAndFailures) {
    tester.Tap("BtnOk");
    tester.Tap("BtnThrow");
    tester.StepFrames(2);  // the frame goes on after the failure

    EXPECT_TRUE(tester.log().Contains(scenetest::TestScene::OkLogLine));
    // The exception thrown by the BtnThrow listener must not escape from Tap; it shows up as one
    // error line. The line logged by BtnOk is informational and is not counted here.
    const std::vector<std::string> errors = tester.log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(scenetest::TestScene::ThrowText));
}

TEST_F(TestSceneFixture, LinksGoToTheFakePlatform) {
    tester.Tap("BtnLink");
    EXPECT_EQ(tester.fakePlatform().openedUrls, (std::vector<std::string>{scenetest::TestScene::LinkUrl}));
}

TEST_F(TestSceneFixture, PauseAndResumeReachActiveComponentsAndStopTheFrames) {
    auto& awake = tester.Find("Label").AddComponent<scenetest::PauseRecorder>();
    // BtnHidden sits under an inactive parent, so this recorder must hear nothing.
    auto& asleep = tester.Find("BtnHidden").AddComponent<scenetest::PauseRecorder>();
    tester.StepFrames(1);
    const long frames = engine::Time::frameCount();
    const double steady = tester.clock().SteadySeconds();

    tester.engine().Pause(true);
    // While paused, stepping moves neither the frame count nor the steady clock.
    tester.StepFrames(5);
    EXPECT_EQ(engine::Time::frameCount(), frames);
    EXPECT_DOUBLE_EQ(tester.clock().SteadySeconds(), steady);
    tester.engine().Pause(false);
    tester.StepFrames(1);

    EXPECT_EQ(awake.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(asleep.pauses.empty());
    // The five steps asked for during the pause are dropped, not caught up on resume.
    EXPECT_EQ(engine::Time::frameCount(), frames + 1);
}

TEST_F(TestSceneFixture, EachFrameIsOneThirtiethOfASecond) {
    // Read before the first step, so the final difference covers 1 + 30 + 3 + 60 = 94 frames.
    // Rounding each frame to 33,333,333 ns would total 3,133,333,302 ns, 31 short of the expected
    // value.
    const auto utcStart = tester.clock().UtcNow();
    tester.StepFrames(1);
    const long firstFrame = engine::Time::frameCount();
    const double firstSteady = tester.clock().SteadySeconds();

    tester.StepFrames(30);
    EXPECT_EQ(engine::Time::frameCount(), firstFrame + 30);
    EXPECT_NEAR(tester.clock().SteadySeconds() - firstSteady, 1.0, 1e-9);
    EXPECT_NEAR(engine::Time::deltaTime(), 1.0 / 30, 1e-6);

    tester.WaitSeconds(0.1);
    EXPECT_EQ(engine::Time::frameCount(), firstFrame + 33);
    tester.WaitSeconds(2);
    EXPECT_EQ(engine::Time::frameCount(), firstFrame + 93);
    // 94 frames of 1/30 s, rounded once to the tick.
    EXPECT_EQ(tester.clock().UtcNow() - utcStart, std::chrono::nanoseconds(3'133'333'333));
}

TEST(SceneTester, WallClockStartsAtTheGivenLocalTimeInTheGivenZone) {
    SceneTesterOptions options;
    options.timeZone = "Asia/Shanghai";
    // Shanghai is eight hours ahead of UTC, so 09:30 local time must read as 01:30 UTC on the same
    // day.
    options.now = date::local_days{date::year{2025} / 3 / 1} + 9h + 30min;
    SceneTester tester(scenetest::TestScene::Build, options);

    EXPECT_EQ(tester.clock().TimeZone()->name(), "Asia/Shanghai");
    EXPECT_EQ(tester.clock().LocalNow(), *options.now);
    EXPECT_EQ(tester.clock().UtcNow(), date::sys_days{date::year{2025} / 3 / 1} + 1h + 30min);
    tester.StepFrames(90);
    EXPECT_EQ(tester.clock().LocalNow(), *options.now + 3s);
    EXPECT_EQ(tester.clock().UtcNow(), date::sys_days{date::year{2025} / 3 / 1} + 1h + 30min + 3s);
    // A minute of frames is a minute of wall time to the tick, so minute changes land on their frame.
    tester.StepFrames(1800);
    EXPECT_EQ(tester.clock().UtcNow(), date::sys_days{date::year{2025} / 3 / 1} + 1h + 31min + 3s);
}

TEST(SceneTester, UnknownZoneFails) {
    SceneTesterOptions options;
    options.timeZone = "Nowhere/Atlantis";
    EXPECT_ANY_THROW(SceneTester(scenetest::TestScene::Build, options));
}

TEST(SceneTester, FailingBuilderLeavesNothingPointingAtTheTester) {
    // The constructor throws, so the caller never holds a tester to destroy. Whatever construction
    // had registered globally must be undone on the way out, or later tests would find stale
    // pointers.
    EXPECT_THROW(SceneTester([](engine::Scene&) { throw std::runtime_error("layout broken"); }),
                 std::runtime_error);
    EXPECT_EQ(ActiveScene::TryGet(), nullptr);
    EXPECT_EQ(engine::Application::platform(), nullptr);
}

TEST(SceneTester, EngineBuilderGetsTheEngineOfTheTester) {
    engine::Engine* built = nullptr;
    // The explicit EngineBuilder type marks a builder that takes the whole engine instead of only
    // its scene.
    SceneTester tester(SceneTester::EngineBuilder([&built](engine::Engine& engine) {
        built = &engine;
        engine.scene().CreateGameObject("Built");
    }));
    EXPECT_EQ(built, &tester.engine());
    EXPECT_NO_THROW(tester.Find("Built"));
}

}  // namespace
}  // namespace app
