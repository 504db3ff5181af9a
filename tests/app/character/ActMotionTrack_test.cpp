/*
 * Checks how an act's cue file is read and how the cues drive the character's motions. The file
 * tests write JSON text to a temporary folder and look at the parsed result. The last test
 * launches the shipped character, plays its act and compares the animator's state with the cues as
 * time passes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../storage/TempFolder.h"
#include "Live2dControllerFixture.h"
#include "app/character/ActMotionTrack.h"
#include "app/shell/effects/PlayableDirecterEx.h"
#include "charmodel/MotionAnimator.h"
#include "engine/effects/PlayableDirector.h"

namespace app::charactertest {
namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before Load
// opens the file.
ActMotionTrack::ActFile LoadText(const std::string& text) {
    testing::TempFolder folder;
    std::ofstream(folder / "act.json") << text;
    return ActMotionTrack::Load(folder / "act.json");
}

// Of the four cues, the one with a text time and the one with no time are dropped; those at 2 and
// 0.5 swap places, and a missing fade reads as 0.
TEST(ActMotionTrackFile, CuesComeInTimeOrderAndBadOnesAreSkipped) {
    const auto act = LoadText(R"({"length": 4, "cues": [
        {"time": 2, "motion": "Tap_Nod", "fade": 0.2},
        {"time": 0.5, "motion": "Tap_Sway"},
        {"time": "soon", "motion": "Tap_Shy"},
        {"motion": "Tap_Happy"}]})");
    EXPECT_DOUBLE_EQ(act.length, 4);
    ASSERT_EQ(act.cues.size(), 2u);
    EXPECT_EQ(act.cues[0].motion, "Tap_Sway");
    EXPECT_FLOAT_EQ(act.cues[0].fade, 0);
    EXPECT_EQ(act.cues[1].motion, "Tap_Nod");
    EXPECT_FLOAT_EQ(act.cues[1].fade, 0.2f);
}

TEST(ActMotionTrackFile, AFileWithoutALengthGivesAnEmptyAct) {
    for (const char* text : {"", "not json", R"({"cues": []})", R"({"length": "nine"})"}) {
        SCOPED_TRACE(text);
        const auto act = LoadText(text);
        EXPECT_DOUBLE_EQ(act.length, 0);
        EXPECT_TRUE(act.cues.empty());
    }
}

using ActOfTheShippedCharacter = Live2dControllerFixture;

TEST_F(ActOfTheShippedCharacter, PlaysEachCueOnceItsTimeIsReachedAndEndsInIdle) {
    LaunchShipped();
    Live2dController& controller = Controller();
    auto* track = controller.Actor->gameObject().GetComponent<ActMotionTrack>();
    ASSERT_NE(track, nullptr);
    ASSERT_GE(track->Cues.size(), 2u);
    const ActMotionTrack::Cue first = track->Cues[0];
    const ActMotionTrack::Cue second = track->Cues[1];

    controller.TryToPlayAct();
    EXPECT_EQ(controller.ModelAnim->currentState(), "Empty");
    // Stops 0.05 s past the first cue; the next wait adds only the gap between the cues. With cues
    // at 1 and 3 the checks would fall at 1.05 and 3.05.
    tester().WaitSeconds(first.time + 0.05);
    EXPECT_EQ(controller.ModelAnim->currentState(), first.motion);
    tester().WaitSeconds(second.time - first.time);
    EXPECT_EQ(controller.ModelAnim->currentState(), second.motion);

    // Skip to the end rather than sit through the whole act.
    controller.Actor->Timeline->SetTime(controller.Actor->Timeline->duration() - 0.05);
    // Runs 0.15 s past the end, since the timeline was set 0.05 s before it.
    tester().WaitSeconds(0.2);
    EXPECT_FALSE(controller.Actor->gameObject().activeSelf());
    EXPECT_EQ(controller.ModelAnim->currentState(), "Idle01");
}

}  // namespace
}  // namespace app::charactertest
