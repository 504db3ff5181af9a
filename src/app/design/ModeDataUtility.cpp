/*
 * Converts positions component by component between records and engine; each ToVec3 call allocates
 * a new Vec3.
 */
#include "app/design/ModeDataUtility.h"

namespace app {

std::shared_ptr<Vec3> ModeDataUtility::ToVec3(const engine::Vector3& vector) {
    return std::make_shared<Vec3>(vector.x, vector.y, vector.z);
}

engine::Vector3 ModeDataUtility::ToVector3(const std::shared_ptr<Vec3>& vec) {
    if (!vec)
        return {};
    return {vec->X, vec->Y, vec->Z};
}

}  // namespace app
