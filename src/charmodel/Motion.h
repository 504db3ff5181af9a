#pragma once

#include <string>
#include <vector>

#include "charmodel/ModelParameter.h"
#include "engine/core/Math.h"

namespace charmodel {

// One named state of the model's motion state machine, as described by the model file.
struct Motion {
    struct Curve {
        int parameter = -1;
        std::vector<engine::Vector2> keys;  // (time, value), time ascending; linear between keys
        BlendMode blend = BlendMode::Override;

        float Sample(float time) const;
    };

    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    float fadeIn = 0;  // seconds, when this state is entered on its own (start, "next")
    std::string next;  // state entered when a motion that does not loop ends; empty: hold the last frame
    std::vector<Curve> curves;
};

}  // namespace charmodel
