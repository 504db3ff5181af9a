/*
 * Plays a one-second timeline on a stepped engine and counts how often the player's completion
 * runs. The fixture puts timeline and player on one actor and gives the player a callback that
 * raises a shared counter; each test calls Play, advances engine time and compares the counter.
 * The completion is one-shot: it is gone once it has fired or once the actor or component is
 * switched off, so a second report needs a new assignment.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/shell/effects/PlayableDirecterEx.h"

namespace app {
namespace {

// A one-second timeline at 30 frames per second.
class DirecterExFixture : public EffectsFixture {
protected:
    DirecterExFixture() {
        timeline.SetDuration(1);
        player.Timeline = &timeline;
        player.OnCompleted = [this] { ++completions; };
    }

    // Declaration order matters: both components are added to actor, so it has to be initialised
    // before them.
    engine::GameObject& actor = Object("Actor");
    engine::PlayableDirector& timeline = actor.AddComponent<engine::PlayableDirector>();
    PlayableDirecterEx& player = actor.AddComponent<PlayableDirecterEx>();
    int completions = 0;
};

TEST_F(DirecterExFixture, ReportsTheEndOnceAndStopsTheTimeline) {
    player.Play();
    EXPECT_TRUE(player.IsPlay());
    engine.StepSeconds(0.9);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(player.IsPlay());

    // 0.9 + 0.2 = 1.1 seconds, a little past the end, so frame rounding cannot decide the result.
    engine.StepSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(player.IsPlay());
    EXPECT_EQ(timeline.state(), engine::PlayState::Paused);
    EXPECT_EQ(timeline.time(), 0.0);
    EXPECT_FALSE(player.OnCompleted);

    engine.StepSeconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DirecterExFixture, PlayingAgainRewindsAndReportsOnlyTheRestartedPlayback) {
    player.Play();
    engine.StepSeconds(0.6);
    player.Play();
    EXPECT_EQ(timeline.time(), 0.0);
    // 1.2 seconds after the first Play but only 0.6 after the second: an end still counted from
    // the first would show here.
    engine.StepSeconds(0.6);
    EXPECT_EQ(completions, 0);
    engine.StepSeconds(0.5);
    EXPECT_EQ(completions, 1);
    engine.StepSeconds(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(DirecterExFixture, PlaysFromTheStartWhereverTheTimelineWas) {
    // Without a rewind, 0.8 + 0.5 = 1.3 would pass the end.
    timeline.SetTime(0.8);
    player.Play();
    engine.StepSeconds(0.5);
    EXPECT_EQ(completions, 0);
}

TEST_F(DirecterExFixture, DeactivatingDropsTheCompletionUnrun) {
    player.Play();
    engine.StepSeconds(0.5);
    actor.SetActive(false);
    EXPECT_FALSE(player.OnCompleted);
    actor.SetActive(true);
    engine.StepSeconds(1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(player.IsPlay());
}

TEST_F(DirecterExFixture, DisablingTheComponentDropsTheCompletionUnrun) {
    player.Play();
    engine.StepSeconds(0.5);
    player.SetEnabled(false);
    player.SetEnabled(true);
    engine.StepSeconds(1);
    EXPECT_EQ(completions, 0);
}

TEST_F(DirecterExFixture, ACompletionMayArrangeTheNextPlayback) {
    player.OnCompleted = [this] {
        ++completions;
        // Assigned while the old completion is still running, so the player may not clear
        // OnCompleted after the call. Adding 10 tells the two apart: 1 + 10 = 11.
        player.OnCompleted = [this] { completions += 10; };
        player.Play();
    };
    player.Play();
    engine.StepSeconds(1.1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(player.IsPlay());
    engine.StepSeconds(1.1);
    EXPECT_EQ(completions, 11);
}

TEST_F(DirecterExFixture, EndsWithoutACompletionSet) {
    player.OnCompleted = nullptr;
    player.Play();
    engine.StepSeconds(1.1);
    EXPECT_FALSE(player.IsPlay());
    EXPECT_TRUE(log.ErrorLines().empty());
}

}  // namespace
}  // namespace app
