#include "engine/ui/UIHierarchy.h"

#include "engine/ui/RectTransformUtility.h"

namespace engine {

PixelFrame PixelFrameOf(RectTransform& rect, Camera* camera, int targetHeight) {
    const Rect area = rect.rect();
    auto toPixels = [&](float x, float y) {
        const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, rect.TransformPoint(Vector3{x, y, 0}));
        return Vector2{screen.x, static_cast<float>(targetHeight) - screen.y};
    };
    // Three corners fix the frame; each world point walks the hierarchy, so the fourth is left out.
    return PixelFrame{toPixels(area.xMin(), area.yMin()), toPixels(area.xMax(), area.yMin()),
                      toPixels(area.xMin(), area.yMax())};
}

}  // namespace engine
