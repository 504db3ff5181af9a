#pragma once

#include "engine/core/Math.h"

namespace engine {

// One corner of a drawn triangle: pixel position (origin top-left, y down),
// texture coordinate (0..1, origin top-left) and colour multiplied with the
// texture.
struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

} // namespace engine
