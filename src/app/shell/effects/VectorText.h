#pragma once

#include <string>

#include "engine/core/Math.h"

namespace app {

class VectorText {
public:
    // The engine's default text of a vector: "(0.10, -2.00, 9.81)", two decimals,
    // halves rounded away from zero.
    static std::string Format(engine::Vector3 vector);
};

}  // namespace app
