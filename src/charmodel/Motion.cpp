/*
 * Evaluates a motion curve at a given time, holding the first or last value outside the key range.
 */
#include "charmodel/Motion.h"

#include <algorithm>

namespace charmodel {

float Motion::Curve::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().x) return keys.front().y;
    if (time >= keys.back().x) return keys.back().y;
    // Finds the first key later than time; among inner keys sharing one time, the last becomes
    // low.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const engine::Vector2& key) { return t < key.x; });
    const engine::Vector2& high = *after;
    const engine::Vector2& low = *(after - 1);
    if (high.x <= low.x) return high.y;
    // Keys (0, 0) and (2, 10) at time 0.5 give 10 × 0.5 / 2 = 2.5.
    return low.y + (high.y - low.y) * (time - low.x) / (high.x - low.x);
}

}  // namespace charmodel
