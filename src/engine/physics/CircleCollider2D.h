/*
 * Circular hit shape around the offset, compared by squared distance to avoid a square root.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    bool Contains(Vector2 point) const override { return point.x * point.x + point.y * point.y <= radius * radius; }
};

}  // namespace engine
