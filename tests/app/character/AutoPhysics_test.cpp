#include <gtest/gtest.h>

#include <vector>

#include "app/character/AutoPhysics.h"
#include "charmodel/PhysicsController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace app {
namespace {

using engine::Vector2;

// A rig without chains: only its wind, which AutoPhysics swings every frame.
class AutoPhysicsTest : public ::testing::Test {
protected:
    engine::ManualClock clock;
    engine::Engine engine{clock};
    charmodel::PhysicsController* rig = nullptr;
    AutoPhysics* physics = nullptr;

    void Build(Vector2 xRange, Vector2 yRange, Vector2 speed, Vector2 startWind = {0, 0}) {
        engine::GameObject& model = engine.scene().CreateGameObject("Model");
        rig = &model.AddComponent<charmodel::PhysicsController>();
        rig->wind = startWind;
        physics = &model.AddComponent<AutoPhysics>();
        physics->ctrl = rig;
        physics->WindXRange = xRange;
        physics->WindYRange = yRange;
        physics->WindLerpSpeed = speed;
    }

    // The wind after each of count frames.
    std::vector<Vector2> Run(int count) {
        std::vector<Vector2> winds;
        for (int i = 0; i < count; ++i) {
            engine.Step();
            winds.push_back(rig->wind);
        }
        return winds;
    }
};

TEST_F(AutoPhysicsTest, ZeroHorizontalRangeKeepsTheWindStillAndTheVerticalWindSettles) {
    // A faster horizontal rate must not speed up the vertical wind.
    Build({0, 0}, {0.5f, 0.5f}, {0.5f, 0.1f});
    const std::vector<Vector2> winds = Run(300);
    float previousY = 0;
    for (const Vector2 wind : winds) {
        EXPECT_EQ(wind.x, 0);
        EXPECT_GT(wind.y, previousY);
        EXPECT_LT(wind.y, 0.5f);
        previousY = wind.y;
    }
    // Ten seconds at 0.1 per second: about 1 - e^-1 of the way.
    EXPECT_NEAR(winds.back().y, 0.5f * (1 - 0.3679f), 0.01f);
}

TEST_F(AutoPhysicsTest, ZeroHorizontalRangeTurnsEveryFrame) {
    // Distinct falling and rising targets make each turn show in the vertical wind.
    Build({0, 0}, {0.2f, 0.8f}, {0.1f, 0.1f}, {0, 0.5f});
    const std::vector<Vector2> winds = Run(6);
    // Rising at start, so the first frame already turns to falling.
    float previousY = 0.5f;
    for (std::size_t frame = 0; frame < winds.size(); ++frame) {
        const bool falling = frame % 2 == 0;
        if (falling)
            EXPECT_LT(winds[frame].y, previousY) << "frame " << frame;
        else
            EXPECT_GT(winds[frame].y, previousY) << "frame " << frame;
        previousY = winds[frame].y;
    }
}

TEST_F(AutoPhysicsTest, FullRangeTurnsBackPastEachMargin) {
    Build({-1, 1}, {0.5f, 0.5f}, {0.1f, 0.1f});
    // About 30 s up to 0.95, then 37 s down to -0.95, at 30 frames a second.
    const std::vector<Vector2> winds = Run(2400);

    std::size_t top = 0;
    while (top + 1 < winds.size() && winds[top + 1].x > winds[top].x) ++top;
    ASSERT_LT(top + 1, winds.size()) << "never turned back";
    EXPECT_GT(winds[top].x, 0.95f);
    EXPECT_LE(winds[top - 1].x, 0.95f) << "rose on past the margin";

    std::size_t bottom = top + 1;
    while (bottom + 1 < winds.size() && winds[bottom + 1].x < winds[bottom].x) ++bottom;
    ASSERT_LT(bottom + 1, winds.size()) << "never turned up again";
    EXPECT_LT(winds[bottom].x, -0.95f);
    EXPECT_GE(winds[bottom - 1].x, -0.95f) << "fell on past the margin";
    EXPECT_GT(winds[bottom + 1].x, winds[bottom].x);
}

struct JumpCase {
    const char* name;
    Vector2 speed;
    double frameSeconds;
};

class AutoPhysicsJumpTest : public AutoPhysicsTest, public ::testing::WithParamInterface<JumpCase> {};

// A step whose rate reaches 1 lands on the target instead of overshooting it.
TEST_P(AutoPhysicsJumpTest, ApproachFactorClampsToOne) {
    const JumpCase& jump = GetParam();
    const float keptMaximum = engine::Time::maximumDeltaTime();
    engine::Time::SetMaximumDeltaTime(100);
    Build({-1, 1}, {0.25f, 0.75f}, jump.speed);
    std::vector<Vector2> winds;
    for (int i = 0; i < 2; ++i) {
        clock.Advance(jump.frameSeconds);
        engine.Step();
        winds.push_back(rig->wind);
    }
    engine::Time::SetMaximumDeltaTime(keptMaximum);

    // Rising from the start: straight to the high point; then past the margin, so falling.
    EXPECT_EQ(winds[0].x, 1);
    EXPECT_EQ(winds[0].y, 0.75f);
    EXPECT_EQ(winds[1].x, -1);
    EXPECT_EQ(winds[1].y, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Steps, AutoPhysicsJumpTest,
                         ::testing::Values(JumpCase{"LongStall", {0.1f, 0.1f}, 20.0},
                                           JumpCase{"FastRate", {60, 45}, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
