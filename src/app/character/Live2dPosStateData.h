#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace app {

// One placement preset: a local position and a uniform local scale.
struct Live2dPosStateData {
    engine::Vector3 LocalPos;
    float LocalScale = 1;

    void ApplyData(engine::Transform& trans) const;
    // The scale is taken from x alone, as presets are uniform.
    void SetData(const engine::Transform& trans);
};

}  // namespace app
