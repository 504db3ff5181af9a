/*
 * Simulates the small model's hanging chain and judges it by the Hair parameter, which receives
 * the swing in degrees. The Move parameter shifts the chain's anchor and the controller's wind
 * pushes it sideways; the tests disturb the chain through one of them, step the controller
 * directly, then read Hair. Besides the physical outcome they pin down how oversized, negative and
 * non-finite time steps are treated.
 */
#include "charmodel/PhysicsController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "TestModel.h"
#include "charmodel/Model.h"

namespace charmodel::test {
namespace {

constexpr float Frame = 1.0f / 30;

class PhysicsControllerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* root = scene.Load(SmallModel());
        ASSERT_NE(root, nullptr);
        model = root->GetComponent<Model>();
        physics = root->GetComponent<PhysicsController>();
    }
    float& Value(const char* parameter) { return model->parameters()[model->ParameterIndex(parameter)].value; }
    // Steps the given seconds of frames; returns the largest swing seen.
    float Run(float seconds) {
        float largest = 0;
        // The frame count is cut to a whole number, so a run may end up to one frame early.
        for (int frame = 0; frame < static_cast<int>(seconds / Frame); ++frame) {
            physics->Update(Frame);
            largest = std::max(largest, std::fabs(Value("Hair")));
        }
        return largest;
    }

    ModelScene scene;
    Model* model = nullptr;
    PhysicsController* physics = nullptr;
};

TEST_F(PhysicsControllerTest, WithoutWindAJoltDiesDownToRest) {
    Value("Move") = 1;  // the anchor jumps two units aside
    const float largest = Run(10);
    EXPECT_GT(largest, 5) << "the chain swung";
    EXPECT_NEAR(Value("Hair"), 0, 0.5f);
}

struct WindCase {
    engine::Vector2 wind;
    float swing;  // degrees, counter-clockwise
};

class PhysicsWind : public PhysicsControllerTest, public testing::WithParamInterface<WindCase> {};

TEST_P(PhysicsWind, SettlesWhereWindAndGravityBalance) {
    // With wind 0.5 the pull is (5, −9.8), and atan(5 / 9.8) is 27.03 degrees to the right, which
    // counts as positive. Wind straight down only adds to gravity and leaves the chain at 0.
    physics->wind = GetParam().wind;
    Run(10);
    EXPECT_NEAR(Value("Hair"), GetParam().swing, 1);
}

// Wind scale 10, gravity 9.8 down: the chain hangs along (10 wx, 10 wy − 9.8).
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsWind,
                         testing::Values(WindCase{{0, 0}, 0}, WindCase{{0.5f, 0}, 27.03f}, WindCase{{-0.5f, 0}, -27.03f},
                                         WindCase{{0, -1}, 0},
                                         // 46 degrees, past the parameter's range: kept at its maximum.
                                         WindCase{{0.5f, 0.5f}, 45}));

TEST_F(PhysicsControllerTest, AHugeStepIsSimulatedOnlyUpToItsBound) {
    Value("Move") = 1;
    // A second copy of the model under the same root, given the same jolt, serves as the reference
    // for the capped step.
    PhysicsController& other = *scene.Load(SmallModel())->GetComponent<PhysicsController>();
    Model& otherModel = *other.GetComponent<Model>();
    otherModel.parameters()[otherModel.ParameterIndex("Move")].value = 1;

    physics->Update(1e6f);
    other.Update(PhysicsController::MaxSubsteps * PhysicsController::SubstepSeconds);
    EXPECT_TRUE(std::isfinite(Value("Hair")));
    // Rules out the trivial match in which neither chain moved.
    EXPECT_NE(Value("Hair"), 0);
    EXPECT_FLOAT_EQ(Value("Hair"), otherModel.parameters()[otherModel.ParameterIndex("Hair")].value);
}

TEST_F(PhysicsControllerTest, BadStepsChangeNothing) {
    // The shifted anchor would swing the chain if any of these steps were simulated; at rest the
    // test could not tell.
    Value("Move") = 1;
    for (float dt : {-1.0f, std::nanf(""), -std::numeric_limits<float>::infinity()}) physics->Update(dt);
    EXPECT_FLOAT_EQ(Value("Hair"), 0);
}

TEST_F(PhysicsControllerTest, ResetReturnsToTheRestPose) {
    physics->wind = {0.5f, 0};
    Run(2);
    // The wind must go first, or the substep after Reset would push the chain out of its rest pose
    // again.
    physics->wind = {0, 0};
    physics->Reset();
    // One substep writes the chain's pose to Hair, so the value read belongs to the state after
    // Reset.
    physics->Update(PhysicsController::SubstepSeconds);
    EXPECT_NEAR(Value("Hair"), 0, 0.01f);
}

}  // namespace
}  // namespace charmodel::test
