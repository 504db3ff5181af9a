/*
 * Tests how long the congratulation effect stays on after it is played. A call switches the
 * effect's object on and starts a task that switches it off one second later. The tests step the
 * clock to just before and after those moments, and show that overlapping calls keep separate
 * tasks, neither cancelling nor extending one another.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "app/shell/effects/BgEffectController.h"

namespace app {
namespace {

// The controller on the background, its effect waiting switched off below it.
class BgEffectFixture : public EffectsFixture {
protected:
    BgEffectFixture() {
        BgEffectController::ins = nullptr;
        effect.gameObject().SetActive(false);
        controller.EfcCongratulate = &effect;
    }
    ~BgEffectFixture() override { BgEffectController::ins = nullptr; }

    bool EffectOn() const { return effect.gameObject().activeSelf(); }

    // Declared before the effect, because the effect's initialiser uses this controller's
    // transform as its parent.
    BgEffectController& controller = Object("Bg").AddComponent<BgEffectController>();
    engine::ParticleSystem& effect =
        engine::GameObject::Create(scene(), "EfcCongratulate", &controller.transform(),
                                   engine::TransformKind::Rect)
            .AddComponent<engine::ParticleSystem>();
};

TEST_F(BgEffectFixture, ShowsTheEffectForOneSecond) {
    BgEffectController::Instance().PlayCongratulateEfc();
    EXPECT_TRUE(EffectOn());
    EXPECT_TRUE(effect.isPlaying());
    // Looks at 0.95 and 1.05 seconds, either side of the one-second mark, so frame rounding cannot
    // tip the result.
    engine.StepSeconds(0.95);
    EXPECT_TRUE(EffectOn());
    engine.StepSeconds(0.1);
    EXPECT_FALSE(EffectOn());
}

TEST_F(BgEffectFixture, ASecondCallHalfASecondLaterDoesNotProlongIt) {
    controller.PlayCongratulateEfc();
    engine.StepSeconds(0.5);
    controller.PlayCongratulateEfc();
    EXPECT_TRUE(EffectOn());
    // This is 1.05 seconds after the first call: the first task has ended the effect although the
    // second call is just 0.55 seconds old.
    engine.StepSeconds(0.55);
    EXPECT_FALSE(EffectOn());
    engine.StepSeconds(0.5);
    EXPECT_FALSE(EffectOn());
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(BgEffectFixture, TheLaterTaskSwitchesOffWhatWasTurnedOnMeanwhile) {
    controller.PlayCongratulateEfc();
    engine.StepSeconds(0.5);
    controller.PlayCongratulateEfc();
    engine.StepSeconds(0.7);
    // Turned on at 1.2 seconds, after the first task. The second task, due at 1.5, switches it off
    // before the check at 1.6.
    effect.gameObject().SetActive(true);
    engine.StepSeconds(0.4);
    EXPECT_FALSE(EffectOn());
}

TEST_F(BgEffectFixture, AnEffectAlreadyOnIsSwitchedOffToo) {
    effect.gameObject().SetActive(true);
    // The effect being on beforehand neither stops the call nor spares it from the switch-off.
    controller.PlayCongratulateEfc();
    engine.StepSeconds(1.05);
    EXPECT_FALSE(EffectOn());
}

}  // namespace
}  // namespace app
