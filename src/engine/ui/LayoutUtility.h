#pragma once

#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

// What layouts read from an object.
class LayoutUtility {
public:
    // A LayoutElement's override, else a layout group's, text's or image's own
    // preferred size, else zero.
    static Vector2 GetPreferredSize(RectTransform& rect);
    // Active children with a rectangle that take part in layout.
    static bool TakesPart(Transform& child);
};

}  // namespace engine
