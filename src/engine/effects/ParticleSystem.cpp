/*
 * Simulates a burst of particles and draws it as fading quads. Enabling starts a burst, each
 * update ages and moves the particles and drops the expired ones, and each change marks the mesh
 * dirty so that it is built again from the current list. Once the list is empty, updates do
 * nothing.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <numbers>

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Play() {
    // Seeding on each call makes the burst repeat for the same seed.
    random_.seed(seed);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> speed(0.5f * startSpeed, startSpeed);
    particles_.clear();
    for (int i = 0; i < burstCount; ++i) {
        const float a = angle(random_);
        const float s = speed(random_);
        particles_.push_back(Particle{Vector2{0.5f, 0.5f}, Vector2{std::cos(a) * s, std::sin(a) * s}, 0});
    }
    SetVerticesDirty();
}

void ParticleSystem::Clear() {
    particles_.clear();
    SetVerticesDirty();
}

void ParticleSystem::OnEnable() { Play(); }

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Update() {
    if (particles_.empty()) return;
    const float dt = Time::deltaTime();
    for (Particle& particle : particles_) {
        particle.age += dt;
        // Velocity changes before position, so gravity already counts in this frame's move.
        particle.velocity.y -= gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& particle) { return particle.age >= startLifetime; });
    SetVerticesDirty();
}

void ParticleSystem::BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) {
    const float widthPixels = Vector2::Distance(state.frame.bottomLeft, state.frame.bottomRight);
    const float heightPixels = Vector2::Distance(state.frame.bottomLeft, state.frame.topLeft);
    // The height is a divisor below. At 200 by 100 pixels a startSize of 0.04 gives 0.04 by 0.08,
    // 8 pixels each way.
    if (widthPixels <= 0 || heightPixels <= 0) return;
    // Square on the target whatever the rectangle's shape.
    const Vector2 size{startSize, startSize * widthPixels / heightPixels};
    for (const Particle& particle : particles_) {
        Color faded = color;
        // At age 0.25 of a lifetime of 1, three quarters of the alpha remain.
        faded.a *= std::clamp(1.0f - particle.age / startLifetime, 0.0f, 1.0f);
        const Rect area{particle.position.x - size.x / 2, particle.position.y - size.y / 2, size.x, size.y};
        mesh.AddQuad(state.frame, area, Rect{0, 0, 1, 1}, faded);
    }
}

}  // namespace engine
