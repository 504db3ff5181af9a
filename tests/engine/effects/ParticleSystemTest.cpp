/*
 * Steps particle effects frame by frame and checks their bursts, movement, ageing and drawing. The
 * fixture hands out each effect on an inactive object; a test sets its fields first, and
 * activating the object then starts the burst. Results are read from the particle list, whose
 * positions are fractions of the effect's area, or from pixels of the rendered canvas.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../ui/UIFixture.h"
#include "engine/core/Application.h"
#include "engine/effects/ParticleSystem.h"

namespace engine {
namespace {

// A 200 x 200 pixel effect at 10 frames per second; 0.1 s a frame.
class ParticleFixture : public UIFixture {
protected:
    static constexpr Rect Area{20, 100, 200, 200};
    static constexpr Vector2 Middle{0.5f, 0.5f};

    ParticleFixture() { Application::SetTargetFrameRate(10); }
    // The rate is set through a static call, so it would carry over to later tests without this
    // reset.
    ~ParticleFixture() override { Application::SetTargetFrameRate(-1); }

    // Made inactive, as an effect waits in a layout.
    ParticleSystem& Effect() {
        GameObject& object = Ui("Efc", Area);
        // Deactivated before the component is added, so that no burst starts before the test has
        // set its fields.
        object.SetActive(false);
        ParticleSystem& effect = object.AddComponent<ParticleSystem>();
        effect.SetColor(Color::White());
        return effect;
    }

    // One particle that stays in the middle: 20 pixels square around (120, 200).
    ParticleSystem& StillSpark() {
        ParticleSystem& effect = Effect();
        effect.burstCount = 1;
        effect.startSpeed = 0;
        effect.gravity = 0;
        // A tenth of the 200 pixel area is 20 pixels, so the square covers x 110 to 130 and y 190
        // to 210.
        effect.startSize = 0.1f;
        return effect;
    }

    static std::vector<Vector2> Positions(const ParticleSystem& effect) {
        std::vector<Vector2> positions;
        for (const Particle& particle : effect.particles()) positions.push_back(particle.position);
        return positions;
    }

    float Grey(int x, int y) { return PixelAt(x, y).r; }
};

TEST_F(ParticleFixture, BurstsEachTimeItsObjectBecomesActive) {
    ParticleSystem& effect = Effect();
    EXPECT_FALSE(effect.isPlaying());

    effect.gameObject().SetActive(true);
    ASSERT_EQ(effect.particles().size(), 30u);
    // No frame has been stepped yet, so none has left the middle.
    for (const Particle& particle : effect.particles()) EXPECT_EQ(particle.position, Middle);

    effect.gameObject().SetActive(false);
    EXPECT_FALSE(effect.isPlaying());
    effect.gameObject().SetActive(true);
    // 30 again and not 60: the second burst does not add to the first.
    EXPECT_EQ(effect.particles().size(), 30u);
}

TEST_F(ParticleFixture, ParticlesFlyOutAtTheirSpeedAndFall) {
    ParticleSystem& effect = Effect();
    effect.gravity = 0;
    effect.gameObject().SetActive(true);
    Step(5);
    ASSERT_EQ(effect.particles().size(), 30u);
    bool spread = false;
    for (const Particle& particle : effect.particles()) {
        const float travelled = Vector2::Distance(particle.position, Middle);
        // Speeds lie between half of startSpeed and all of it. The last factor is the 0.5 s that
        // five frames take.
        EXPECT_GE(travelled, 0.5f * effect.startSpeed * 0.5f - 1e-4f);
        EXPECT_LE(travelled, effect.startSpeed * 0.5f + 1e-4f);
        spread = spread || particle.position.x < 0.5f;
    }
    EXPECT_TRUE(spread) << "all particles went the same way";

    effect.gravity = 2;
    const float before = effect.particles()[0].velocity.y;
    Step();
    // Gravity 2 over one 0.1 s frame takes 0.2 off the upward speed.
    EXPECT_NEAR(effect.particles()[0].velocity.y, before - 0.2f, 1e-4f);
}

TEST_F(ParticleFixture, TheSeedDecidesTheBurst) {
    ParticleSystem& first = Effect();
    ParticleSystem& second = Effect();
    first.gameObject().SetActive(true);
    second.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(Positions(first), Positions(second));

    second.seed = 7;
    second.Play();
    Step(3);
    EXPECT_NE(Positions(first), Positions(second));
}

TEST_F(ParticleFixture, ParticlesEndWithTheirLifetime) {
    ParticleSystem& effect = Effect();
    effect.startLifetime = 0.5f;
    effect.gameObject().SetActive(true);
    // Four frames leave 0.1 s of the 0.5 s lifetime; the fifth uses it up.
    Step(4);
    EXPECT_TRUE(effect.isPlaying());
    Step(1);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleFixture, DrawsFadingSquaresOnItsCanvas) {
    ParticleSystem& effect = StillSpark();
    effect.gameObject().SetActive(true);
    Step();
    EXPECT_NEAR(Grey(120, 200), 0.9f, 0.02f);  // one frame of its one-second life gone
    // 8 pixels off the centre is inside the 10 pixel half-width; the 15 pixels checked next are
    // outside.
    EXPECT_NEAR(Grey(128, 208), 0.9f, 0.02f);
    EXPECT_EQ(Grey(135, 200), 0.0f);
    EXPECT_EQ(Grey(120, 215), 0.0f);

    Step(4);
    EXPECT_NEAR(Grey(120, 200), 0.5f, 0.02f);
    Step(5);
    EXPECT_EQ(Grey(120, 200), 0.0f);
}

TEST_F(ParticleFixture, DeactivatingClearsWhatIsShown) {
    ParticleSystem& effect = StillSpark();
    effect.gameObject().SetActive(true);
    Step();
    // Without this check, the zero at the end could pass for an effect that never drew.
    ASSERT_GT(Grey(120, 200), 0.5f);
    effect.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(Grey(120, 200), 0.0f);
}

}  // namespace
}  // namespace engine
