/*
 * Steps an engine on a manual clock and checks how a director's timeline time moves. Time advances
 * by the scaled frame time while the director plays on an active object, and stays between zero
 * and the duration. Each test gets a new engine, object and director from the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/effects/PlayableDirector.h"

namespace engine {
namespace {

// A two-second timeline at 10 frames per second, so 0.1 s a frame.
class DirectorFixture : public testing::Test {
protected:
    DirectorFixture() {
        Application::SetTargetFrameRate(10);
        director.SetDuration(2);
    }
    // Rate and time scale are static settings, which would otherwise leak into later tests.
    ~DirectorFixture() override {
        Application::SetTargetFrameRate(-1);
        Time::SetTimeScale(1);
    }

    // Declaration order matters: each of these members is built from the one before it.
    ManualClock clock;
    Engine engine{clock};
    GameObject& object = engine.scene().CreateGameObject("Timeline");
    PlayableDirector& director = object.AddComponent<PlayableDirector>();
};

TEST_F(DirectorFixture, PlayingAdvancesWithEngineTimeAndHoldsAtTheEnd) {
    director.Play();
    engine.StepFrames(5);
    EXPECT_NEAR(director.time(), 0.5, 1e-4);

    engine.StepFrames(30);
    // 3.5 s have passed, but time stops at the duration while the state stays Playing.
    EXPECT_DOUBLE_EQ(director.time(), 2.0);
    EXPECT_EQ(director.state(), PlayState::Playing);
}

TEST_F(DirectorFixture, StaysStillUntilPlayed) {
    engine.StepFrames(5);
    EXPECT_EQ(director.time(), 0.0);
    EXPECT_EQ(director.state(), PlayState::Paused);
}

TEST_F(DirectorFixture, StopHaltsAndRewinds) {
    director.Play();
    engine.StepFrames(5);
    director.Stop();
    EXPECT_EQ(director.time(), 0.0);
    EXPECT_EQ(director.state(), PlayState::Paused);
    engine.StepFrames(5);
    EXPECT_EQ(director.time(), 0.0);
}

TEST_F(DirectorFixture, PlayContinuesFromTheTimeSet) {
    director.SetTime(1.5);
    director.Play();
    engine.StepFrames(2);
    // Play does not rewind: 1.5 s plus two frames of 0.1 s.
    EXPECT_NEAR(director.time(), 1.7, 1e-4);
}

TEST_F(DirectorFixture, TimeIsKeptWithinTheTimeline) {
    director.SetTime(5);
    EXPECT_EQ(director.time(), 2.0);
    director.SetTime(-1);
    EXPECT_EQ(director.time(), 0.0);
    director.SetTime(1.5);
    // Shortening the timeline pulls the current time back with it, here from 1.5 to 1.
    director.SetDuration(1);
    EXPECT_EQ(director.time(), 1.0);
    director.SetDuration(-3);
    EXPECT_EQ(director.duration(), 0.0);
}

TEST_F(DirectorFixture, FollowsScaledTime) {
    Time::SetTimeScale(0.5f);
    director.Play();
    engine.StepFrames(10);
    // Ten frames are 1 s, halved by the time scale.
    EXPECT_NEAR(director.time(), 0.5, 1e-4);
}

TEST_F(DirectorFixture, InactiveObjectDoesNotAdvance) {
    director.Play();
    engine.StepFrames(3);
    object.SetActive(false);
    engine.StepFrames(5);
    // Only the three frames before deactivation count. Playing then resumes without another Play,
    // and two more frames make 0.5.
    EXPECT_NEAR(director.time(), 0.3, 1e-4);
    object.SetActive(true);
    engine.StepFrames(2);
    EXPECT_NEAR(director.time(), 0.5, 1e-4);
}

}  // namespace
}  // namespace engine
