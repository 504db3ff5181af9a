/*
 * Simulates hanging chains of points in fixed 1/120 s substeps and turns the swing of their
 * segments into parameter values. LateUpdate passes the frame time to Update, which banks it and
 * then, chain by chain, reads the anchor pose from the input parameters, steps the points and
 * writes the outputs. A chain may therefore read a parameter that an earlier chain has just
 * written. chains_ holds the description and states_ the moving points under the same index, so
 * both must be replaced together, as Setup does.
 */
#include "charmodel/PhysicsController.h"

#include <algorithm>
#include <cmath>

#include "charmodel/Model.h"
#include "engine/core/Time.h"

namespace charmodel {

namespace {

engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
    const float radians = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void PhysicsController::Setup(std::vector<PhysicsChain> chains) {
    chains_ = std::move(chains);
    states_.assign(chains_.size(), ChainState{});
    for (std::size_t i = 0; i < chains_.size(); ++i) ResetChain(chains_[i], states_[i]);
    pendingSeconds_ = 0;
}

void PhysicsController::Reset() {
    for (std::size_t i = 0; i < chains_.size(); ++i) ResetChain(chains_[i], states_[i]);
    pendingSeconds_ = 0;
}

// Equal current and previous positions mean zero velocity, so the chain restarts at rest.
// lengths[i] belongs to the segment that ends at point i; lengths[0] stays 0.
void PhysicsController::ResetChain(const PhysicsChain& chain, ChainState& state) {
    state.positions = chain.points;
    state.previous = chain.points;
    state.lengths.assign(chain.points.size(), 0.0f);
    for (std::size_t i = 1; i < chain.points.size(); ++i)
        state.lengths[i] = engine::Vector2::Distance(chain.points[i], chain.points[i - 1]);
}

void PhysicsController::LateUpdate() { Update(engine::Time::deltaTime()); }

void PhysicsController::Update(float dt) {
    Model* model = GetComponent<Model>();
    if (!model || chains_.empty()) return;
    // A NaN added to pendingSeconds_ would stay there for good. With dt at 0 the outputs are still
    // written.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    // The cap is 12 / 120 = 0.1 s: after a stall of one second the chains move on by 0.1 s and the
    // rest is dropped.
    pendingSeconds_ = std::min(pendingSeconds_ + dt, MaxSubsteps * SubstepSeconds);
    int substeps = 0;
    while (pendingSeconds_ >= SubstepSeconds && substeps < MaxSubsteps) {
        pendingSeconds_ -= SubstepSeconds;
        ++substeps;
    }
    for (std::size_t i = 0; i < chains_.size(); ++i) {
        const AnchorPose pose = PoseOf(*model, chains_[i]);
        for (int step = 0; step < substeps; ++step) Step(chains_[i], states_[i], pose, SubstepSeconds);
        WriteOutputs(*model, chains_[i], states_[i], pose);
    }
}

PhysicsController::AnchorPose PhysicsController::PoseOf(const Model& model, const PhysicsChain& chain) const {
    AnchorPose pose;
    for (const PhysicsChain::Input& input : chain.inputs) {
        const ModelParameter& parameter = model.parameters()[input.parameter];
        // Measured from the default, so parameters at their defaults leave the anchor at its rest
        // place. A value 0.5 above the default with weight 10 moves it 5 units.
        const float amount = (parameter.value - parameter.defaultValue) * input.weight;
        switch (input.kind) {
        case PhysicsInputKind::X:
            pose.offset.x += amount;
            break;
        case PhysicsInputKind::Y:
            pose.offset.y += amount;
            break;
        case PhysicsInputKind::Angle:
            pose.angle += amount;
            break;
        }
    }
    return pose;
}

void PhysicsController::Step(const PhysicsChain& chain, ChainState& state, AnchorPose pose, float seconds) const {
    std::vector<engine::Vector2>& positions = state.positions;
    const engine::Vector2 acceleration = chain.gravity + wind * chain.windScale;
    // Exponential decay makes the loss per second independent of the substep length: damping 2
    // keeps about 0.983 per substep and 0.135 over a second.
    const float keep = std::exp(-chain.damping * seconds);
    positions[0] = chain.points[0] + pose.offset;
    state.previous[0] = positions[0];
    for (std::size_t i = 1; i < positions.size(); ++i) {
        // Verlet step: velocity is the distance moved in the last substep, not per second, which
        // is why acceleration is multiplied by seconds squared.
        const engine::Vector2 velocity = (positions[i] - state.previous[i]) * keep;
        state.previous[i] = positions[i];
        positions[i] += velocity + acceleration * (seconds * seconds);
    }
    // Segments keep their length, from the anchor outwards.
    for (std::size_t i = 1; i < positions.size(); ++i) {
        engine::Vector2 direction = positions[i] - positions[i - 1];
        float length = direction.magnitude();
        // Two points that coincide give no direction to divide by, so the turned rest direction
        // stands in.
        if (length < 1e-6f) {
            direction = Rotate(chain.points[i] - chain.points[i - 1], pose.angle);
            length = direction.magnitude();
        }
        positions[i] = positions[i - 1] + direction * (state.lengths[i] / length);
    }
    const bool finite = std::all_of(positions.begin(), positions.end(), Finite);
    if (!finite) ResetChain(chain, state);
}

void PhysicsController::WriteOutputs(Model& model, const PhysicsChain& chain, const ChainState& state,
                                     AnchorPose pose) const {
    for (const PhysicsChain::Output& output : chain.outputs) {
        const std::size_t from = static_cast<std::size_t>(output.segment);
        const engine::Vector2 rest = Rotate(chain.points[from + 1] - chain.points[from], pose.angle);
        const engine::Vector2 now = state.positions[from + 1] - state.positions[from];
        const float cross = rest.x * now.y - rest.y * now.x;
        const float dot = rest.x * now.x + rest.y * now.y;
        // Signed angle from the turned rest direction to the current one, counter-clockwise
        // positive; the lengths cancel out. Turn a chain at rest along (0, -1) by 10 degrees while
        // it still hangs straight down, and the swing is -10.
        const float swing = std::atan2(cross, dot) * engine::Mathf::Rad2Deg;
        ModelParameter& parameter = model.parameters()[output.parameter];
        parameter.value = engine::Mathf::Clamp(parameter.defaultValue + swing * output.scale, parameter.minimumValue,
                                               parameter.maximumValue);
    }
}

}  // namespace charmodel
