/*
 * Casts rays against the enabled colliders. AllHits() filters them by layer and state, lets
 * Intersect() find where the ray meets each one's plane, and sorts the hits by distance. The
 * public calls differ only in how they build the ray and how many hits they return.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

std::optional<RaycastHit> Intersect(Collider2D& collider, Vector3 origin, Vector3 direction, float maxDistance) {
    const float length = direction.magnitude();
    // A zero direction cannot be normalised, and a ray without z movement never crosses a plane of
    // constant z.
    if (length <= 0 || direction.z == 0) return std::nullopt;
    const Vector3 unit = direction / length;
    const float planeZ = collider.transform().position().z;
    // Because unit has length 1 this is in world units: from z 10 straight down to a plane at z 4
    // it is 6. A plane at z 12 gives -2, behind the origin, and is rejected.
    const float distance = (planeZ - origin.z) / unit.z;
    if (distance < 0 || distance > maxDistance) return std::nullopt;
    const Vector3 point = origin + unit * distance;
    const Vector3 local = collider.transform().InverseTransformPoint(point);
    if (!collider.OverlapLocalPoint(Vector2{local.x, local.y})) return std::nullopt;
    return RaycastHit{&collider, point, distance};
}

std::vector<RaycastHit> AllHits(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider2D* collider : Collider2D::enabledColliders()) {
        // The range is checked before the shift, which is undefined for negative counts or counts
        // of 32 and up. Layer 3 needs bit 8 in the mask.
        if (collider->layer < 0 || collider->layer > 31 || !(layerMask & (1u << collider->layer))) continue;
        if (!collider->isActiveAndEnabled()) continue;
        if (auto hit = Intersect(*collider, origin, direction, maxDistance)) hits.push_back(*hit);
    }
    // Stable, so shapes at equal distance stay in the order they were enabled and the earliest
    // enabled wins.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             unsigned layerMask) {
    std::fill(results.begin(), results.end(), RaycastHit{});
    const std::vector<RaycastHit> hits = AllHits(origin, direction, maxDistance, layerMask);
    // Hits that do not fit are the farthest ones; unused entries keep the blank value from the
    // fill above.
    const std::size_t count = std::min(hits.size(), results.size());
    std::copy_n(hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask) {
    const std::vector<RaycastHit> hits = AllHits(origin, direction, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::optional<RaycastHit> Physics::RaycastFromScreen(const Camera& camera, Vector2 screenPoint, unsigned layerMask) {
    const Vector3 eye = camera.transform().position();
    // Only x and y are used from this point. With the eye at z 10, a shape at z 3 is hit at
    // distance 7, ahead of one at z 0.
    const Vector3 onScreen = camera.ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, eye.z});
    // The camera looks down -z: the ray starts on its plane above the point.
    return Raycast(Vector3{onScreen.x, onScreen.y, eye.z}, Vector3{0, 0, -1}, Infinity, layerMask);
}

}  // namespace engine
