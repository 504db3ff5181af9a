#pragma once

#include <cmath>

#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned box in local space, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    bool Contains(Vector2 point) const override {
        return std::fabs(point.x) <= size.x / 2 && std::fabs(point.y) <= size.y / 2;
    }
};

}  // namespace engine
