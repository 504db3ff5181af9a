/*
 * Turns a canvas into draw commands by walking its tree, then replays them on a backend. Collect
 * does the layout and the walk; RenderCanvas adds the drawing with a temporary list. On entering a
 * node its graphic, clip and mask are recorded, and on leaving it the mask and clip are closed
 * after its children.
 */
#include "engine/ui/CanvasRenderer.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

// Bits noting what a node opened on entry and must close on leaving; PoppedClip is set when a clip
// is pushed.
enum NodeWork : std::uint8_t { None = 0, PoppedClip = 1, EndMask = 2 };

// Measures the bottom edge as drawn, so rotation doesn't matter: an edge of (30, 40) pixels is 50
// long, and over a width of 25 units gives 2. An empty width would divide by zero, hence the
// fallback.
float PixelsPerUnit(const PixelFrame& frame, RectTransform& rect, float fallback) {
    const float width = rect.rect().width;
    if (width <= 0) return fallback;
    const float dx = frame.bottomRight.x - frame.bottomLeft.x;
    const float dy = frame.bottomRight.y - frame.bottomLeft.y;
    return std::sqrt(dx * dx + dy * dy) / width;
}

}  // namespace

void CanvasRenderer::RenderScene(Scene& scene, RenderBackend& backend) {
    for (Canvas* canvas : Canvas::RootCanvases(scene)) RenderCanvas(*canvas, backend);
}

void CanvasRenderer::RenderCanvas(Canvas& canvas, RenderBackend& backend) {
    CanvasDrawList list;
    Collect(canvas, backend.targetHeight(), list);
    list.Draw(backend);
}

void CanvasRenderer::Collect(Canvas& canvas, int targetHeight, CanvasDrawList& list) {
    // Layout depends on the canvas rectangle, and the frames taken in the walk depend on both, so
    // this order must hold.
    canvas.AlignToScreen();
    canvas.UpdateLayout();
    Camera* camera = canvas.eventCamera();
    const float scaleFactor = canvas.scaleFactor();
    // A stack with one entry per entered node whose children are still being walked; the entry on
    // top in the leave callback belongs to that node.
    std::vector<std::uint8_t> work;
    CanvasWalker::Walk(
        canvas.transform(),
        [&](Transform& node, const CanvasGroupState& state) {
            // Returning false also suppresses the leave call, so this must come before anything is
            // pushed.
            if (state.alpha <= 0) return false;
            GameObject& object = node.gameObject();
            RectTransform* rect = RectOf(node);
            std::uint8_t todo = None;
            // Added before the node's own clip and mask, which therefore affect only its children.
            if (Graphic* graphic = object.GetComponent<Graphic>(); graphic && IsEnabled(*graphic) && rect) {
                GraphicDrawState drawState;
                drawState.frame = PixelFrameOf(*rect, camera, targetHeight);
                drawState.groupAlpha = state.alpha;
                drawState.pixelsPerUnit = PixelsPerUnit(drawState.frame, *rect, scaleFactor);
                list.AddGraphic(*graphic, drawState);
            }
            if (RectMask2D* clip = object.GetComponent<RectMask2D>(); clip && IsEnabled(*clip)) {
                if (auto pixels = clip->PixelClipRect(camera, targetHeight)) {
                    list.PushClip(*pixels);
                    todo |= PoppedClip;
                }
            }
            if (Mask* mask = object.GetComponent<Mask>(); mask && IsEnabled(*mask)) {
                list.BeginMask(*mask, rect ? PixelFrameOf(*rect, camera, targetHeight) : PixelFrame{});
                todo |= EndMask;
            }
            work.push_back(todo);
            return true;
        },
        [&](Transform& node, const CanvasGroupState&) {
            const std::uint8_t todo = work.back();
            work.pop_back();
            // Closes in reverse: the clip was pushed before the mask began, so the mask ends
            // first.
            if (todo & EndMask) list.EndMask(*node.gameObject().GetComponent<Mask>(), camera);
            if (todo & PoppedClip) list.PopClip();
        });
}

}  // namespace engine
