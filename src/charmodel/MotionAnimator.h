#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charmodel/Motion.h"
#include "engine/core/Component.h"

namespace charmodel {

class Model;

// The model's motion state machine: one state per motion, on a few layers.
// A state writes only the parameters its curves animate. During a cross-fade
// the new state blends in from what the old one (or, for parameters only the
// new one animates, the parameter itself) had; parameters only the old one
// animates fade back to their value from before it.
class MotionAnimator : public engine::Component {
public:
    static constexpr int MaxLayers = 4;

    // Motions and the state layer 0 starts in (empty: none).
    void Setup(std::vector<Motion> motions, std::string initialState);
    const std::vector<Motion>& motions() const { return motions_; }

    // Cross-fades to state over normalizedDuration × the current state's
    // length (0 = cut). An unknown state or layer is logged and ignored.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = 0);
    // Advances by dt seconds and writes the animated parameters; Update(0)
    // evaluates at once.
    void Update(float dt);
    void Update() override;

    // Layer 0's state; empty when none.
    const std::string& currentState() const;
    const std::string& CurrentState(int layer) const;
    bool HasState(std::string_view state) const;

private:
    struct Layer {
        int current = -1;
        int previous = -1;
        float time = 0;
        float previousTime = 0;
        float fadeDuration = 0;
        float fadeElapsed = 0;
    };
    // Per parameter: the value motions build on, and what they last wrote.
    struct ParameterTrack {
        float base = 0;
        float written = 0;
        bool animated = false;
    };

    int StateIndex(std::string_view state) const;
    void Enter(Layer& layer, int state, float fadeSeconds);
    void Advance(Layer& layer, float dt);
    void Apply(const Layer& layer, Model& model);
    void Write(Model& model, int parameter, float value);
    static float Target(const Motion::Curve& curve, float time, const ParameterTrack& track);
    static const Motion::Curve* FindCurve(const Motion& motion, int parameter);
    // Takes as the new base every parameter someone else wrote since the last frame.
    void SyncTracks(Model& model);

    std::vector<Motion> motions_;
    std::vector<Layer> layers_ = std::vector<Layer>(MaxLayers);
    std::vector<ParameterTrack> tracks_;
};

}  // namespace charmodel
