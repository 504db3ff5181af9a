/*
 * Hit-tests one canvas by walking its tree the way it is drawn, so hits are appended from back to
 * front. The walk's first callback does all the work: it returns false to skip a node's whole
 * subtree and true to go on to its children. The canvas is aligned to the screen before its camera
 * and rectangles are read, because the tests depend on that placement.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// A missing or disabled mask clips nothing, so its children stay reachable outside its rectangle.
bool Clips(Component* mask) { return mask && IsEnabled(*mask); }

}  // namespace

void GraphicRaycaster::Raycast(Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& hits) {
    canvas.AlignToScreen();
    Camera* camera = canvas.eventCamera();
    int depth = 0;
    CanvasWalker::Walk(
        canvas.transform(),
        [&](Transform& node, const CanvasGroupState& state) {
            GameObject& object = node.gameObject();
            RectTransform* rect = RectOf(node);
            const bool masked = Clips(object.GetComponent<RectMask2D>()) || Clips(object.GetComponent<Mask>());
            // Nothing below a mask can be hit outside it.
            if (masked && rect && !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera))
                return false;
            Graphic* graphic = object.GetComponent<Graphic>();
            if (!graphic || !IsEnabled(*graphic) || !rect) return true;
            // Depth counts enabled graphics before the later tests, so a graphic keeps the same
            // depth wherever the pointer is and whether or not its neighbours are raycast targets.
            ++depth;
            // Rejecting this graphic still returns true, since its children can be hit on their
            // own.
            if (!graphic->raycastTarget || !state.blocksRaycasts) return true;
            Vector2 local;
            if (!RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return true;
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local);
            if (!graphic->ContainsLocalPoint(local)) return true;
            RaycastResult hit;
            hit.gameObject = Ref<GameObject>(object);
            hit.graphic = graphic;
            hit.canvas = &canvas;
            hit.camera = camera;
            hit.screenPosition = screenPoint;
            hit.sortingOrder = canvas.sortingOrder;
            hit.depth = depth;
            hit.interactable = state.interactable;
            hits.push_back(hit);
            return true;
        },
        [](Transform&, const CanvasGroupState&) {});
}

}  // namespace engine
