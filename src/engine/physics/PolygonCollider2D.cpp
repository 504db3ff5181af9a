/*
 * Tests a point against a polygon by counting edge crossings to one side of it, with points on the
 * outline counted as inside.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    // cross is the distance from the line times the edge length, so scaling the tolerance by
    // length allows about 1e-5 units for edges longer than 1.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const float length = Vector2::Distance(a, b);
    if (std::fabs(cross) > 1e-5f * std::max(length, 1.0f)) return false;
    return p.x >= std::min(a.x, b.x) - 1e-5f && p.x <= std::max(a.x, b.x) + 1e-5f &&
           p.y >= std::min(a.y, b.y) - 1e-5f && p.y <= std::max(a.y, b.y) + 1e-5f;
}

}  // namespace

bool PolygonCollider2D::Contains(Vector2 point) const {
    const std::size_t n = points.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 a = points[i], b = points[j];
        if (OnSegment(point, a, b)) return true;
        // The uneven comparison counts a vertex shared by two edges once and skips horizontal
        // edges, so the division never meets a zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace engine
