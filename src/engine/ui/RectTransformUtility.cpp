/*
 * Converts screen points to world space, then to a rectangle's local space, and tests them against
 * its area. Each conversion builds on the one before, so the choice between having a camera and
 * having none is made once on the way in, and once more in WorldToScreenPoint on the way back.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Camera.h"
#include "engine/core/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              Camera* camera, Vector3& worldPoint) {
    const Vector3 onPlane = rect.position();
    if (!camera) {
        // Without a camera, screen pixels already are world units; only the depth is taken from
        // the rectangle.
        worldPoint = Vector3{screenPoint.x, screenPoint.y, onPlane.z};
        return true;
    }
    // Orthographic cameras look straight along z, so the ray meets the
    // rectangle's plane exactly below the screen point.
    const Vector3 world = camera->ScreenToWorldPoint(Vector3{screenPoint.x, screenPoint.y, 0});
    worldPoint = Vector3{world.x, world.y, onPlane.z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // The inverse transform undoes the rectangle's position, rotation and scale, so the
    // containment test also works for turned or scaled rectangles.
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = Vector2{local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect area = rect.rect();
    // All four edges count as inside. With x -50 and width 100, a local x of 50 is a hit and 50.1
    // is not.
    return local.x >= area.x && local.x <= area.x + area.width && local.y >= area.y && local.y <= area.y + area.height;
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* camera, Vector3 worldPoint) {
    if (!camera) return Vector2{worldPoint.x, worldPoint.y};
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return Vector2{screen.x, screen.y};
}

}  // namespace engine
