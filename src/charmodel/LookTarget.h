#pragma once

#include "engine/core/Math.h"

namespace charmodel {

// Where the model looks: x and y in -1..1 (0 = straight ahead).
class LookTarget {
public:
    virtual ~LookTarget() = default;
    virtual engine::Vector3 GetPosition() = 0;
    virtual bool IsActive() = 0;
};

}  // namespace charmodel
