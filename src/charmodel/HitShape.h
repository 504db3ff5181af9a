#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace charmodel {

enum class HitShapeKind { Box, Circle, Polygon };

// A tap area of the model in model units, built as an engine 2D collider on a
// child object of the model's root.
struct HitShape {
    static constexpr int DefaultLayer = 10;

    std::string id;
    int layer = DefaultLayer;
    HitShapeKind kind = HitShapeKind::Box;
    engine::Vector2 center{0, 0};  // box and circle
    engine::Vector2 size{1, 1};    // box
    float radius = 0.5f;           // circle
    std::vector<engine::Vector2> points;  // polygon
};

}  // namespace charmodel
