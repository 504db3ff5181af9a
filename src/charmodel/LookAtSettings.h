#pragma once

#include <vector>

namespace charmodel {

// Which parameters follow the look target, as described by the model file.
struct LookAtSettings {
    struct Binding {
        int parameter = -1;
        float factor = 0;  // parameter units per unit of target, added to the default
    };
    std::vector<Binding> x;
    std::vector<Binding> y;
    float smoothTime = 0.15f;  // seconds to close most of the distance; 0 = at once
};

}  // namespace charmodel
