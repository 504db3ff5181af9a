#pragma once

#include <string>

namespace charmodel {

enum class BlendMode { Override, Additive, Multiply };

// One model parameter, addressed by its index in the model.
class ModelParameter {
public:
    std::string id;
    float minimumValue = 0;
    float maximumValue = 1;
    float defaultValue = 0;
    // Written directly by callers; keeping it in range is their business.
    float value = 0;

    // Override moves towards target by weight, Additive adds target × weight,
    // Multiply scales by 1 + (target − 1) × weight. No clamping.
    void BlendToValue(BlendMode mode, float target, float weight = 1);
};

}  // namespace charmodel
