#pragma once

namespace engine {

class Canvas;
class CanvasDrawList;
class RenderBackend;
class Scene;

// Draws canvases through a render backend: layout first (only what changed),
// then every graphic in hierarchy order, with rectangle clips and soft masks
// around their children. Subtrees under a fully transparent group are skipped.
class CanvasRenderer {
public:
    // Every root canvas of the scene onto the current target, lowest sortingOrder first.
    static void RenderScene(Scene& scene, RenderBackend& backend);
    static void RenderCanvas(Canvas& canvas, RenderBackend& backend);
    // Lays the canvas out and prepares what it draws on a target of that height,
    // without drawing.
    static void Collect(Canvas& canvas, int targetHeight, CanvasDrawList& list);
};

}  // namespace engine
