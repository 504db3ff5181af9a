#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen pixels (origin bottom-left) and rectangles. A null
// camera means a canvas without one, whose world units are screen pixels.
class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                                   Vector3& worldPoint);
    // local: relative to the rectangle's pivot, in its own units.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* camera,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, Camera* camera);
    static Vector2 WorldToScreenPoint(Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
