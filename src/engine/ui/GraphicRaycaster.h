#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

// Finds a canvas's graphics under a screen point: raycast targets of enabled
// graphics inside their rectangle and every mask above them, under canvas
// groups that all block raycasts.
class GraphicRaycaster {
public:
    // Appends the hits in drawing order (the last is the top-most).
    static void Raycast(Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& hits);
};

}  // namespace engine
