#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  // the canvas's event camera, may be null
    Vector2 screenPosition{0, 0};
    int sortingOrder = 0;
    int depth = 0;  // drawing order inside the canvas: later is on top
    bool interactable = true;  // every canvas group above lets input through
};

// One pointer (a touch) as the handlers see it.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Ref<GameObject> pointerPress;  // receiver of down/up/click
    Ref<GameObject> pointerDrag;   // receiver of the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool used = false;

    Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
};

}  // namespace engine
