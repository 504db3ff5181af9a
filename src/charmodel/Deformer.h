#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace charmodel {

enum class DeformerType { Translate, Rotate, Scale, Opacity, Warp };

// A deformer keyed by one or two parameters: its key forms sit on a grid of
// parameter key values (the first parameter varying fastest) and the current
// form is the linear blend of the neighbouring keys. Every form is a flat
// list of floats whose meaning depends on the type.
struct Deformer {
    std::string id;
    DeformerType type = DeformerType::Translate;
    int parent = -1;  // index into the model's deformers, -1 = the root
    engine::Vector2 pivot{0, 0};  // rotate and scale turn about it
    // Warp: a rectangle split into columns × rows cells, one offset per grid point.
    engine::Rect warpRect;
    int warpColumns = 1;
    int warpRows = 1;

    std::vector<int> keyParameters;            // one or two parameter indices
    std::vector<std::vector<float>> keyValues;  // per key parameter, ascending
    std::vector<std::vector<float>> forms;      // product of key counts, each formSize() long

    int formSize() const;
};

}  // namespace charmodel
