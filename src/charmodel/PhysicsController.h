#pragma once

#include <vector>

#include "charmodel/PhysicsChain.h"
#include "engine/core/Component.h"

namespace charmodel {

class Model;

// Swings the model's chains (hair, skirt...) under gravity and wind and
// writes each chain's swing to its output parameters, after all updates.
class PhysicsController : public engine::Component {
public:
    // The rig's wind, read and written by AutoPhysics every frame.
    engine::Vector2 wind{0, 0};

    // Fixed substeps; a longer dt is simulated only up to this many.
    static constexpr float SubstepSeconds = 1.0f / 120.0f;
    static constexpr int MaxSubsteps = 12;

    void Setup(std::vector<PhysicsChain> chains);
    const std::vector<PhysicsChain>& chains() const { return chains_; }

    void LateUpdate() override;
    // Advances every chain by dt seconds and writes the output parameters (LateUpdate steps by
    // the frame's); the component's Update stays.
    using engine::Component::Update;
    void Update(float dt);
    // Back to the rest pose.
    void Reset();

private:
    struct ChainState {
        std::vector<engine::Vector2> positions;
        std::vector<engine::Vector2> previous;
        std::vector<float> lengths;
    };

    // Where the inputs put the anchor, and how far they turn the chain (degrees).
    struct AnchorPose {
        engine::Vector2 offset{0, 0};
        float angle = 0;
    };

    AnchorPose PoseOf(const Model& model, const PhysicsChain& chain) const;
    void Step(const PhysicsChain& chain, ChainState& state, AnchorPose pose, float seconds) const;
    void WriteOutputs(Model& model, const PhysicsChain& chain, const ChainState& state, AnchorPose pose) const;
    static void ResetChain(const PhysicsChain& chain, ChainState& state);

    std::vector<PhysicsChain> chains_;
    std::vector<ChainState> states_;
    float pendingSeconds_ = 0;  // time not yet simulated, less than one substep
};

}  // namespace charmodel
