/*
 * Drives a launched Live2dController through the switches that gate or redirect its replies to
 * taps: the act, the renderer camera, break mode and the welcome clip. Each test launches through
 * the shared fixture, sets the controller's public fields, then moves time, frames or a finger
 * forward and reads the outcome from the UI, the camera or the fixture's `draws` counter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Live2dControllerFixture.h"
#include "app/shell/effects/PlayableDirecterEx.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "charmodel/ModelCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/effects/PlayableDirector.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace app::charactertest {
namespace {

using ControllerSwitches = Live2dControllerFixture;

TEST_F(ControllerSwitches, TheActHoldsTapsOffBehindTheMaskUntilItsTimelineEnds) {
    Launch();
    Live2dController& controller = Controller();
    controller.CanInteract = true;
    controller.Actor->Timeline->SetDuration(1.0);
    ASSERT_FALSE(controller.Actor->gameObject().activeSelf());

    controller.TryToPlayAct();

    EXPECT_TRUE(tester().IsShown("UITipWindow/Mask"));
    EXPECT_TRUE(UI_TipWindow::IsTipsShow());
    EXPECT_FALSE(controller.CanInteract);
    EXPECT_TRUE(controller.Actor->gameObject().activeSelf());
    // The timeline lasts 1.0 s. This check falls at about 0.5 s, while it still runs; the next
    // wait brings the total to 1.2 s, past its end.
    tester().WaitSeconds(0.5);
    EXPECT_FALSE(controller.CanInteract);

    tester().WaitSeconds(0.7);
    EXPECT_TRUE(controller.CanInteract);
    EXPECT_FALSE(tester().IsShown("UITipWindow/Mask"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
    EXPECT_FALSE(controller.Actor->gameObject().activeSelf());
}

TEST_F(ControllerSwitches, EnablingTheRendererCameraDrawsAFrameAtOnce) {
    Launch();
    Live2dController& controller = Controller();
    auto& modelCamera = *controller.RendererCam->gameObject().GetComponent<charmodel::ModelCamera>();
    controller.SetRendererCameraEnabled(false);
    // Read after the camera is switched off, so the three frames stepped next must add nothing to
    // it.
    const unsigned long drawn = modelCamera.renderedFrames();
    tester().StepFrames(3);
    EXPECT_EQ(modelCamera.renderedFrames(), drawn);

    controller.SetRendererCameraEnabled(true);
    // No frame is stepped after the call, so the one extra frame can only come from
    // SetRendererCameraEnabled itself.
    EXPECT_EQ(modelCamera.renderedFrames(), drawn + 1);
    EXPECT_TRUE(controller.RendererCam->enabled());
}

TEST_F(ControllerSwitches, BreakModeSwitchesTheTapTable) {
    Launch();
    Live2dController& controller = Controller();
    controller.InteractAudioConfig = CountedTable({Line("tap_hello", "你好")});
    controller.BreakAudioConfig = CountedTable({Line("break_yawn", "休息一下")});
    // The first query after a launch gets the long-time-no-see line whatever the tables hold; this
    // one uses it up.
    controller.QueryAudioData();
    for (const bool breakMode : {true, false, true}) {
        controller.SetBreakMode(breakMode);
        EXPECT_EQ(controller.BreakMode(), breakMode);
        EXPECT_EQ(controller.QueryAudioData()->FileName, breakMode ? "break_yawn" : "tap_hello");
    }
}

TEST_F(ControllerSwitches, AGreetingHoldsTapsOffWhileItPlaysAndTheFirstTapAfterClearsTheBlock) {
    Launch();
    Live2dController& controller = Controller();
    controller.InteractAudioConfig = CountedTable({Line("tap_hello", "")});
    controller.CanInteract = true;
    controller.QueryAudioData();
    controller.WelcomeClip =
        engine::AudioClip::FromFile(std::string(TOBRIN_SOURCE_DIR) + "/tests/app/character/data/voice/tap_hello.wav");
    ASSERT_TRUE(controller.WelcomeClip);

    controller.PlayWelcomeAudio();
    EXPECT_TRUE(controller.AudioBlocked);
    Hold(ScreenOf({0, 0}));
    EXPECT_EQ(draws, 0);

    tester().WaitSeconds(controller.WelcomeClip->length() + 0.1);
    ASSERT_FALSE(controller.AudioComp->isPlaying());
    // The clip has already stopped, yet the block is checked only after this hold, because it is
    // the tap that clears it.
    Hold(ScreenOf({0, 0}));
    EXPECT_FALSE(controller.AudioBlocked);
    // At least one, not exactly one: the line has no text, so no bubble stops later frames of the
    // same hold from drawing again.
    EXPECT_GE(draws, 1);
}

}  // namespace
}  // namespace app::charactertest
