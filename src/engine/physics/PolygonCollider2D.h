#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A closed outline in local space (last point joins the first); self-crossing
// outlines use the even-odd rule.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

protected:
    bool Contains(Vector2 point) const override;
};

}  // namespace engine
