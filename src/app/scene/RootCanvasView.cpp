/*
 * Creates the root object without a parent and gives it a canvas that renders through the given
 * camera, plus a scaler set to the theme's reference size.
 */
#include "app/scene/RootCanvasView.h"

#include "app/scene/Theme.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIHierarchy.h"

namespace app {

engine::Canvas& BuildRootCanvas(engine::Scene& scene, engine::Camera& camera) {
    engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    // Only the address is kept, so the camera has to outlive its use by the canvas.
    canvas.worldCamera = &camera;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = engine::Vector2{Theme::CanvasWidth, Theme::CanvasHeight};
    // A portrait phone layout: the width is what every screen agrees on.
    scaler.matchWidthOrHeight = 0;
    return canvas;
}

}  // namespace app
