#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace charmodel {

enum class PhysicsInputKind { X, Y, Angle };

// A chain of points hanging from its first point (the anchor), as described
// by the model file. Positions are in model units.
struct PhysicsChain {
    struct Input {
        int parameter = -1;
        PhysicsInputKind kind = PhysicsInputKind::X;
        float weight = 1;  // model units (X, Y) or degrees (Angle) per parameter unit
    };
    struct Output {
        int parameter = -1;
        int segment = 0;  // segment i joins point i and point i + 1
        float scale = 1;  // parameter units per degree of swing
    };

    std::string id;
    std::vector<engine::Vector2> points;  // rest pose, points[0] is the anchor
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    engine::Vector2 gravity{0, -9.8f};
    float windScale = 1;  // acceleration per unit of the controller's wind
    float damping = 2;    // velocity lost per second, as a rate
};

}  // namespace charmodel
