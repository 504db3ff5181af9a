/*
 * Applies one weighted blend step to the stored value in place, so repeated calls compound.
 */
#include "charmodel/ModelParameter.h"

namespace charmodel {

void ModelParameter::BlendToValue(BlendMode mode, float target, float weight) {
    switch (mode) {
    case BlendMode::Override:
        value += (target - value) * weight;
        break;
    case BlendMode::Additive:
        value += target * weight;
        break;
    case BlendMode::Multiply:
        // Value 2, target 3 and weight 0.5 give 2 × (1 + 2 × 0.5) = 4.
        value *= 1 + (target - 1) * weight;
        break;
    }
}

}  // namespace charmodel
