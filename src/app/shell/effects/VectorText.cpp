#include "app/shell/effects/VectorText.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

namespace {

double Hundredths(float value) {
    // Adding 0 turns a rounded -0 into 0, so tiny negatives read "0.00".
    return std::round(static_cast<double>(value) * 100.0) / 100.0 + 0.0;
}

}  // namespace

std::string VectorText::Format(engine::Vector3 vector) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", Hundredths(vector.x), Hundredths(vector.y),
                       Hundredths(vector.z));
}

}  // namespace app
