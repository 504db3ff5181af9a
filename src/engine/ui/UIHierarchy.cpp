#include "engine/ui/UIHierarchy.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine {

PixelFrame PixelFrameOf(RectTransform& rect, Camera* camera, int targetHeight) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    auto toPixels = [&](Vector3 world) {
        const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, world);
        return Vector2{screen.x, static_cast<float>(targetHeight) - screen.y};
    };
    // Corners come bottom-left, top-left, top-right, bottom-right.
    return PixelFrame{toPixels(corners[0]), toPixels(corners[3]), toPixels(corners[1])};
}

}  // namespace engine
