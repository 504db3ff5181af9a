/*
 * Drives the animator of a small loaded model by hand and reads back the parameter values it
 * writes. The fixture adds an additive and a multiplying motion to the description before loading
 * it, so these modes are covered next to the model's own motions. A test typically picks a state
 * with CrossFade, then calls Update to advance time and write values; the last test leaves the
 * updating to the engine's frames. Animator and test write to the same parameters, which is how
 * the tests play the part of another writer.
 */
#include "charmodel/MotionAnimator.h"

#include <gtest/gtest.h>

#include "TestModel.h"
#include "charmodel/Model.h"
#include "engine/core/Log.h"

namespace charmodel::test {
namespace {

class MotionAnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        // Both added curves are flat: whatever the time, Sway offsets Turn by 10 and Grow doubles
        // Free, so the expected values don't depend on the step size.
        nlohmann::json description = SmallModel();
        description["motions"]["Sway"] = nlohmann::json::parse(
            R"({ "length": 1, "loop": true, "curves": [ { "param": "Turn", "keys": [[0, 10], [1, 10]], "blend": "additive" } ] })");
        description["motions"]["Grow"] = nlohmann::json::parse(
            R"({ "length": 1, "loop": true, "curves": [ { "param": "Free", "keys": [[0, 2], [1, 2]], "blend": "multiply" } ] })");
        engine::GameObject* root = scene.Load(description);
        ASSERT_NE(root, nullptr);
        model = root->GetComponent<Model>();
        animator = root->GetComponent<MotionAnimator>();
    }
    // Returns a reference into the model's own parameters, so a test can set a value through it as
    // well as read it. The name has to be one that SmallModel declares; the index is not checked.
    float& Value(const char* parameter) { return model->parameters()[model->ParameterIndex(parameter)].value; }

    // Keeps the engine and its objects alive; the two pointers below point into them.
    ModelScene scene;
    Model* model = nullptr;
    MotionAnimator* animator = nullptr;
};

TEST_F(MotionAnimatorTest, UpdateZeroAppliesTheNewStatesFirstKeysAtOnce) {
    animator->CrossFade("Wave", 0);
    EXPECT_EQ(animator->currentState(), "Wave");
    EXPECT_FLOAT_EQ(Value("Turn"), 0) << "nothing is written before the update";
    animator->Update(0);
    EXPECT_FLOAT_EQ(Value("Turn"), 40);
    EXPECT_FLOAT_EQ(Value("Breath"), 0.5f);
}

TEST_F(MotionAnimatorTest, InitialStateLoops) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // Idle rises from 0 to 1 at 1 s and is back at 0 at 2 s. The steps add up to 0.5, 1, 1.75 and
    // 2.25 s; the last wraps to 0.25 s and so gives 0.25 again.
    const std::pair<float, float> steps[] = {{0.5f, 0.5f}, {0.5f, 1}, {0.75f, 0.25f}, {0.5f, 0.25f}};
    for (const auto& [dt, breath] : steps) {
        animator->Update(dt);
        EXPECT_NEAR(Value("Breath"), breath, 1e-4f) << "after a step of " << dt;
    }
}

TEST_F(MotionAnimatorTest, CrossFadeBlendsFromTheOldStateOverTheNormalisedDuration) {
    animator->Update(1);  // Idle at its peak: Breath 1
    // Half of Idle's 2 s: a one-second fade.
    animator->CrossFade("Wave", 0.5f);
    struct Step {
        float dt;
        float turn;    // Wave only: from its value before (0) towards Wave's curve
        float breath;  // both: from Idle's curve towards Wave's 0.5
    };
    const Step steps[] = {
        {0, 0, 1},                   // Idle still at 1, Wave not yet weighted
        {0.5f, 30, 0.5f},            // weight 0.5: Turn 60 × 0.5; Breath between Idle(1.5)=0.5 and 0.5
        {0.25f, 0.75f * 70, 0.4375f},  // weight 0.75: Idle(1.75)=0.25 → 0.25 + (0.5 − 0.25) × 0.75
        {0.25f, 80, 0.5f},           // fade done
        {0.5f, 80, 0.5f},            // Wave holds its last frame
    };
    for (const Step& step : steps) {
        animator->Update(step.dt);
        EXPECT_NEAR(Value("Turn"), step.turn, 1e-3f) << "step " << &step - steps;
        EXPECT_NEAR(Value("Breath"), step.breath, 1e-4f) << "step " << &step - steps;
    }
}

TEST_F(MotionAnimatorTest, AMotionLeavesParametersItDoesNotAnimate) {
    Value("Free") = 0.7f;
    Value("Move") = 0.3f;
    animator->CrossFade("Wave", 0);
    // 40 frames are about 1.33 s, so this runs past the end of Wave's one second and covers the
    // held last frame too.
    for (int frame = 0; frame < 40; ++frame) animator->Update(1.0f / 30);
    EXPECT_FLOAT_EQ(Value("Free"), 0.7f);
    EXPECT_FLOAT_EQ(Value("Move"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Blink"), 1);
}

TEST_F(MotionAnimatorTest, WhatOnlyTheOldStateAnimatedFadesBackToItsValueFromBefore) {
    animator->CrossFade("Nod", 0);
    // Lets Nod write its 0 over Blink's default 1; without this update there would be nothing to
    // fade back from.
    animator->Update(0);
    ASSERT_FLOAT_EQ(Value("Blink"), 0);
    animator->CrossFade("Wave", 1);  // Nod's length: one second
    // Halfway through the fade Nod still counts for half: between its 0 and the earlier 1 lies
    // 0.5.
    animator->Update(0.5f);
    EXPECT_NEAR(Value("Blink"), 0.5f, 1e-4f);
    animator->Update(0.5f);
    EXPECT_NEAR(Value("Blink"), 1, 1e-4f);
}

TEST_F(MotionAnimatorTest, ACutRestoresWhatOnlyTheOldStateAnimated) {
    animator->CrossFade("Nod", 0);
    animator->Update(0);
    animator->CrossFade("Wave", 0);
    // With no fade time, the restored value must be there on the first update, even one of zero
    // seconds.
    animator->Update(0);
    EXPECT_FLOAT_EQ(Value("Blink"), 1);
}

TEST_F(MotionAnimatorTest, AMotionThatEndsEntersItsNextState) {
    animator->CrossFade("Nod", 0);
    animator->Update(0.6f);
    EXPECT_EQ(animator->currentState(), "Nod");
    // The two steps make 1.2 s, past Nod's length of 1 s, and Nod names Idle as its next state.
    animator->Update(0.6f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(MotionAnimatorTest, AdditiveAndMultiplyBuildOnWhatOthersWrote) {
    Value("Turn") = 20;
    Value("Free") = 0.25f;
    animator->CrossFade("Sway", 0);
    // Layer 1, so Grow plays beside Sway on layer 0 instead of replacing it.
    animator->CrossFade("Grow", 0, 1);
    animator->Update(0);
    EXPECT_FLOAT_EQ(Value("Turn"), 30);
    EXPECT_FLOAT_EQ(Value("Free"), 0.5f);
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(Value("Turn"), 30) << "the offset does not pile up frame after frame";
    EXPECT_FLOAT_EQ(Value("Free"), 0.5f);
    // A value written from outside becomes the new base: −5 + 10 gives 5, not the earlier 30.
    Value("Turn") = -5;  // another writer, between frames
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(Value("Turn"), 5);
    EXPECT_EQ(animator->CurrentState(1), "Grow");
}

TEST_F(MotionAnimatorTest, UnknownStatesAndLayersAreLoggedAndIgnored) {
    engine::LogCapture log;
    animator->CrossFade("Dance", 0);
    // Layers count from 0, so MaxLayers itself is the first index out of range. This call and the
    // one before it each log one error.
    animator->CrossFade("Wave", 0, MotionAnimator::MaxLayers);
    EXPECT_EQ(animator->currentState(), "Idle");
    ASSERT_EQ(log.ErrorLines().size(), 2u);
    EXPECT_NE(log.ErrorLines()[0].find("\"Dance\""), std::string::npos);
    EXPECT_FALSE(animator->HasState("Dance"));
}

TEST_F(MotionAnimatorTest, RunsEveryEngineFrameOnItsOwn) {
    scene.engine().StepFrames(15);  // half a second at 30 frames per second
    // Idle's curve is at 0.5 after half a second. Breath changes by about 0.033 a frame, so the
    // tolerance allows for one frame more or less.
    EXPECT_NEAR(Value("Breath"), 0.5f, 0.05f);
}

}  // namespace
}  // namespace charmodel::test
