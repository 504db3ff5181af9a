/*
 * Keeps the process-wide list of enabled colliders that ray queries walk, in the order they were
 * enabled.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

namespace engine {

namespace {
// Weak, so colliders of a scene torn down without disabling leave nothing dangling.
std::vector<Ref<Collider2D>>& Registry() {
    static std::vector<Ref<Collider2D>> colliders;
    return colliders;
}

// Also sweeps out entries whose collider is already gone.
void Forget(const Collider2D* collider) {
    std::erase_if(Registry(), [collider](const Ref<Collider2D>& entry) { return !entry || entry.Get() == collider; });
}
}  // namespace

std::vector<Collider2D*> Collider2D::enabledColliders() {
    std::vector<Collider2D*> live;
    for (const Ref<Collider2D>& entry : Registry())
        if (Collider2D* collider = entry.Get()) live.push_back(collider);
    return live;
}

void Collider2D::OnEnable() {
    // Removing first prevents a double entry, and thus a double hit, if a collider is enabled
    // twice.
    Forget(this);
    Registry().push_back(Ref<Collider2D>(*this));
}

void Collider2D::OnDisable() { Forget(this); }

void Collider2D::OnDestroy() { OnDisable(); }

}  // namespace engine
