#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Scene;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree. Its rectangle always covers the screen: sized in canvas
// units (screen pixels divided by the scale factor) and placed in front of its
// camera, or, without one, straight in screen pixels.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // Higher orders draw later and receive presses first.
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The camera presses and drawing go through: null for overlay or without a camera.
    Camera* eventCamera() const;
    // Target pixels the canvas covers: its camera's target, else the screen.
    Vector2 pixelSize() const;
    // Canvas units to pixels (from a CanvasScaler, else 1).
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas();

    // Fits the rectangle to the screen; run before layout, drawing and presses.
    void AlignToScreen();
    // Rebuilds the layout groups and size fitters below that have changed.
    void UpdateLayout();
    // Layout groups rebuilt so far: a frame with nothing changed adds none.
    std::uint64_t layoutRebuildCount() const { return layoutRebuilds_; }

    // Enabled root canvases of a scene, lowest sortingOrder first (drawing order).
    static std::vector<Canvas*> RootCanvases(Scene& scene);

private:
    std::uint64_t layoutRebuilds_ = 0;
};

}  // namespace engine
