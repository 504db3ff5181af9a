/*
 * Plays motions on a fixed number of layers and writes the result into the model's parameters.
 * Setup, CrossFade and the end of a motion all switch state through Enter, which keeps the
 * outgoing state for the fade. Each update first syncs the tracks with the model, then advances
 * and applies the layers in index order, so a later layer replaces what an earlier one wrote to
 * the same parameter. A track's base is the parameter's value without animation; blending and
 * fading start from it, not from the last frame's result.
 */
#include "charmodel/MotionAnimator.h"

#include <cmath>

#include "charmodel/Model.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace charmodel {

namespace {

// Needs to outlive every call, because CurrentState returns a reference to it when a layer has
// nothing to name.
const std::string NoState;

// Time within a motion: wrapped when it loops, held at the end otherwise.
float Wrap(const Motion& motion, float time) {
    // With length 2, time 2.5 becomes 0.5 when looping and 2 otherwise.
    if (time < motion.length) return time;
    return motion.loop ? std::fmod(time, motion.length) : motion.length;
}

}  // namespace

void MotionAnimator::Setup(std::vector<Motion> motions, std::string initialState) {
    motions_ = std::move(motions);
    // Layers hold indices into motions_, so they are reset whenever the list is replaced.
    layers_.assign(MaxLayers, Layer{});
    tracks_.clear();
    const int initial = StateIndex(initialState);
    if (initial >= 0) Enter(layers_[0], initial, motions_[initial].fadeIn);
}

int MotionAnimator::StateIndex(std::string_view state) const {
    // When two motions share a name, the first one wins.
    for (std::size_t i = 0; i < motions_.size(); ++i)
        if (motions_[i].name == state) return static_cast<int>(i);
    return -1;
}

bool MotionAnimator::HasState(std::string_view state) const { return StateIndex(state) >= 0; }

const std::string& MotionAnimator::currentState() const { return CurrentState(0); }

const std::string& MotionAnimator::CurrentState(int layer) const {
    if (layer < 0 || layer >= MaxLayers || layers_[layer].current < 0) return NoState;
    return motions_[layers_[layer].current].name;
}

void MotionAnimator::CrossFade(std::string_view state, float normalizedDuration, int layer) {
    if (layer < 0 || layer >= MaxLayers) {
        engine::Log::Error("Motion layer {} does not exist (cross-fade to \"{}\" ignored)", layer, state);
        return;
    }
    const int index = StateIndex(state);
    if (index < 0) {
        engine::Log::Error("Motion state \"{}\" does not exist (cross-fade ignored)", state);
        return;
    }
    Layer& target = layers_[layer];
    // The duration is a fraction of the outgoing motion's length: 0.25 of a 2 second motion fades
    // for 0.5 seconds. With nothing playing the length is 0, which makes it a cut.
    const float length = target.current >= 0 ? motions_[target.current].length : 0;
    Enter(target, index, normalizedDuration > 0 ? normalizedDuration * length : 0);
}

void MotionAnimator::Enter(Layer& layer, int state, float fadeSeconds) {
    // The outgoing state and its time must be saved before they are overwritten. Entering the
    // state already playing restarts it and fades from its old position.
    layer.previous = layer.current;
    layer.previousTime = layer.time;
    layer.current = state;
    layer.time = 0;
    layer.fadeDuration = fadeSeconds;
    layer.fadeElapsed = 0;
}

void MotionAnimator::Update() { Update(engine::Time::deltaTime()); }

void MotionAnimator::Update(float dt) {
    Model* model = GetComponent<Model>();
    if (!model) return;
    // A negative or non-finite step counts as 0: the pose is still applied, but time stands still.
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    SyncTracks(*model);
    for (Layer& layer : layers_) {
        if (layer.current < 0) continue;
        Advance(layer, dt);
        Apply(layer, *model);
        // A finished fade (a cut included) has restored what only the old state animated.
        if (layer.fadeElapsed >= layer.fadeDuration) layer.previous = -1;
    }
}

void MotionAnimator::Advance(Layer& layer, float dt) {
    layer.fadeElapsed += dt;
    if (layer.previous >= 0) layer.previousTime = Wrap(motions_[layer.previous], layer.previousTime + dt);
    const Motion& motion = motions_[layer.current];
    // Decided before Wrap, which would hide by how much the end was passed. The dt > 0 test below
    // keeps a zero step from changing state.
    const bool ended = !motion.loop && layer.time + dt >= motion.length;
    layer.time = Wrap(motion, layer.time + dt);
    if (ended && !motion.next.empty() && dt > 0) {
        const int next = StateIndex(motion.next);
        // The next motion starts at 0 and the overshoot is dropped: at 0.9 of 1 second, a step of
        // 0.3 does not start it at 0.2.
        Enter(layer, next, motions_[next].fadeIn);
    }
}

void MotionAnimator::SyncTracks(Model& model) {
    std::vector<ModelParameter>& parameters = model.parameters();
    // A changed parameter count discards every track, and the bases are then taken afresh from the
    // current values.
    if (tracks_.size() != parameters.size()) tracks_.assign(parameters.size(), ParameterTrack{});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        ParameterTrack& track = tracks_[i];
        // A value other than the one last written came from outside and becomes the new base:
        // after writing 0.4, finding 0.7 makes the base 0.7. An unchanged value keeps its base,
        // otherwise additive curves would pile up frame after frame.
        if (!track.animated || parameters[i].value != track.written) {
            track.base = parameters[i].value;
            track.animated = false;
        }
    }
}

float MotionAnimator::Target(const Motion::Curve& curve, float time, const ParameterTrack& track) {
    const float sample = curve.Sample(time);
    switch (curve.blend) {
    case BlendMode::Override:
        return sample;
    case BlendMode::Additive:
        return track.base + sample;
    case BlendMode::Multiply:
        return track.base * sample;
    }
    return sample;
}

const Motion::Curve* MotionAnimator::FindCurve(const Motion& motion, int parameter) {
    for (const Motion::Curve& curve : motion.curves)
        if (curve.parameter == parameter) return &curve;
    return nullptr;
}

void MotionAnimator::Write(Model& model, int parameter, float value) {
    if (parameter < 0 || parameter >= static_cast<int>(tracks_.size())) return;
    model.parameters()[parameter].value = value;
    // Remembered exactly as stored, so that SyncTracks can recognise the animator's own value by
    // plain comparison.
    tracks_[parameter].written = value;
    tracks_[parameter].animated = true;
}

void MotionAnimator::Apply(const Layer& layer, Model& model) {
    // A fade of 0 seconds takes full weight at once, which also avoids dividing by zero.
    const float weight = layer.fadeDuration > 0 ? engine::Mathf::Clamp01(layer.fadeElapsed / layer.fadeDuration) : 1;
    const Motion& current = motions_[layer.current];
    const Motion* previous = layer.previous >= 0 ? &motions_[layer.previous] : nullptr;
    for (const Motion::Curve& curve : current.curves) {
        if (curve.parameter < 0 || curve.parameter >= static_cast<int>(tracks_.size())) continue;
        const ParameterTrack& track = tracks_[curve.parameter];
        const float target = Target(curve, layer.time, track);
        const Motion::Curve* old = previous ? FindCurve(*previous, curve.parameter) : nullptr;
        // A parameter the old state did not animate fades in from its base: base 0, target 1 and
        // weight 0.25 give 0.25.
        const float from = old ? Target(*old, layer.previousTime, track) : track.base;
        Write(model, curve.parameter, from + (target - from) * weight);
    }
    if (!previous) return;
    for (const Motion::Curve& curve : previous->curves) {
        if (curve.parameter < 0 || curve.parameter >= static_cast<int>(tracks_.size())) continue;
        // The loop above has already blended parameters both motions share; handling them again
        // would pull them back towards the base.
        if (FindCurve(current, curve.parameter)) continue;
        const ParameterTrack& track = tracks_[curve.parameter];
        const float from = Target(curve, layer.previousTime, track);
        // Reaches exactly the direction of the base as weight grows: from 1 with base 0, weight
        // 0.25 gives 0.75.
        Write(model, curve.parameter, from + (track.base - from) * weight);
    }
}

}  // namespace charmodel
