#pragma once

namespace engine {

class Canvas;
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
};

}  // namespace engine
