#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A flat hit shape in its object's local x/y plane, on one collision layer (0..31).
class Collider2D : public Component {
public:
    int layer = 0;
    Vector2 offset{0, 0};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Whether a point of the object's local space lies in the shape (edges included).
    bool OverlapLocalPoint(Vector2 local) const { return Contains(local - offset); }

    static std::vector<Collider2D*> enabledColliders();

protected:
    // point is relative to offset.
    virtual bool Contains(Vector2 point) const = 0;
};

}  // namespace engine
