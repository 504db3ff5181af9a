/*
 * Tests how LookAtController turns a target's position into angle parameters over time. The
 * fixture loads the small model and hands the controller a target it owns. A test then moves the
 * target or switches it off, steps Update by chosen frame times and reads the parameters back.
 */
#include "charmodel/LookAtController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "TestModel.h"
#include "charmodel/LookTarget.h"
#include "charmodel/Model.h"

namespace charmodel::test {
namespace {

class FixedTarget : public LookTarget {
public:
    engine::Vector3 position;
    bool active = true;
    engine::Vector3 GetPosition() override { return position; }
    bool IsActive() override { return active; }
};

class LookAtControllerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* root = scene.Load(SmallModel());
        ASSERT_NE(root, nullptr);
        model = root->GetComponent<Model>();
        lookAt = root->GetComponent<LookAtController>();
        lookAt->target = &target;
    }
    float Value(const char* parameter) { return model->parameters()[model->ParameterIndex(parameter)].value; }
    // Runs 60 frames of 1/30, 2 in all or twenty smoothing times of 0.1. What is left of the way
    // is far below the tolerance of 0.01.
    void Settle() {
        for (int frame = 0; frame < 60; ++frame) lookAt->Update(1.0f / 30);
    }

    ModelScene scene;
    Model* model = nullptr;
    LookAtController* lookAt = nullptr;
    FixedTarget target;
};

struct LookCase {
    engine::Vector3 target;
    float x;  // LookX: −30..30, factor 30
    float y;  // LookY: −20..20, factor 20
};

class LookAtMapping : public LookAtControllerTest, public testing::WithParamInterface<LookCase> {};

TEST_P(LookAtMapping, MapsTheTargetOntoTheAngleParameters) {
    target.position = GetParam().target;
    Settle();
    EXPECT_NEAR(Value("LookX"), GetParam().x, 0.01f);
    EXPECT_NEAR(Value("LookY"), GetParam().y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LookAtMapping,
                         testing::Values(LookCase{{1, 0, 0}, 30, 0}, LookCase{{-1, 1, 0}, -30, 20},
                                         LookCase{{0.5f, -0.5f, 0}, 15, -10}, LookCase{{0, 0, 0}, 0, 0},
                                         // Beyond −1..1 the target is held at the edge.
                                         LookCase{{3, -7, 0}, 30, -20}));

TEST_F(LookAtControllerTest, FollowsSmoothly) {
    target.position = {1, 0, 0};
    lookAt->Update(0.1f);  // one smoothing time: 1 − 1/e of the way
    EXPECT_NEAR(Value("LookX"), 30 * (1 - std::exp(-1.0f)), 0.01f);
    lookAt->Update(0);
    EXPECT_NEAR(Value("LookX"), 30 * (1 - std::exp(-1.0f)), 0.01f) << "no time, no movement";
}

TEST_F(LookAtControllerTest, WithoutAnActiveTargetGoesBackToTheCentreSmoothly) {
    target.position = {1, 1, 0};
    Settle();
    target.active = false;
    lookAt->Update(0.1f);
    // LookX stood at 30, and one smoothing time leaves 1/e of that, about 11.04. A jump straight
    // to 0 would fail.
    EXPECT_NEAR(Value("LookX"), 30 * std::exp(-1.0f), 0.01f);
    Settle();
    EXPECT_NEAR(Value("LookX"), 0, 0.01f);
    // The target is followed again first, so LookY is back at its full value and it is the null
    // pointer that brings it to 0.
    target.active = true;
    Settle();
    lookAt->target = nullptr;
    Settle();
    EXPECT_NEAR(Value("LookY"), 0, 0.01f);
}

}  // namespace
}  // namespace charmodel::test
