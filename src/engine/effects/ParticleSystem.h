#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// One square sprite of a burst. Position and velocity are fractions of the
// rectangle, from its bottom-left corner.
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
};

// A one-shot burst drawn on its canvas: squares of the graphic's colour fly out
// from the middle of the rectangle, fall and fade out over their lifetime. It
// bursts each time its object becomes active and clears when it goes inactive,
// so switching the object on and off is playing the effect.
class ParticleSystem : public Graphic {
public:
    int burstCount = 30;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 0.6f;     // rectangle fractions per second, the fastest particle
    float startSize = 0.04f;     // fraction of the rectangle's width
    float gravity = 0.8f;        // rectangle fractions per second², downwards
    std::uint32_t seed = 1;      // the same seed gives the same burst

    // A new burst replaces the particles still flying.
    void Play();
    void Clear();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) override;

private:
    std::vector<Particle> particles_;
    std::mt19937 random_{seed};
};

}  // namespace engine
