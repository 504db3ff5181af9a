#pragma once

#include <limits>
#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Collider2D;

struct RaycastHit {
    Collider2D* collider = nullptr;
    Vector3 point;
    float distance = 0;  // along the ray, in world units
};

// Rays against the enabled 2D hit shapes: a shape is hit where the ray crosses
// its object's plane inside the shape. Hits come nearest first.
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::max();
    static constexpr unsigned AllLayers = ~0u;

    // Fills results (cleared first) with up to results.size() nearest hits of the
    // shapes on layers in layerMask; returns how many.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Infinity, unsigned layerMask = AllLayers);
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                             unsigned layerMask = AllLayers);
    // The top-most shape under a screen point of the camera (nearest to it along its view).
    static std::optional<RaycastHit> RaycastFromScreen(const Camera& camera, Vector2 screenPoint,
                                                       unsigned layerMask = AllLayers);
};

}  // namespace engine
