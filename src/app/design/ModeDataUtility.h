#pragma once

#include <memory>

#include "app/design/Vec3.h"
#include "engine/core/Math.h"

namespace app {

// Records keep positions as Vec3 only; these are the two crossings to and from the engine.
class ModeDataUtility {
public:
    static std::shared_ptr<Vec3> ToVec3(const engine::Vector3& vector);
    // A record position never placed (none) is the origin.
    static engine::Vector3 ToVector3(const std::shared_ptr<Vec3>& vec);
};

}  // namespace app
