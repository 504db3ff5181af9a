/*
 * Sizes a root canvas to the screen or its camera's view and keeps a shared list of enabled
 * canvases. A nested canvas asks its root for camera and scale, so the whole tree shares one
 * setting. AlignToScreen builds on pixelSize and scaleFactor, UpdateLayout refreshes fitters and
 * layout groups in the tree, and RootCanvases filters the shared list by scene and sorts it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
// Enabled canvases; the UI runs on the main thread only. Weak, so a scene torn
// down without disabling its objects leaves nothing dangling.
std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

void Forget(const Canvas* canvas) {
    // Drops expired entries along the way, so the list does not grow with destroyed canvases.
    std::erase_if(EnabledCanvases(), [canvas](const Ref<Canvas>& entry) { return !entry || entry.Get() == canvas; });
}
}  // namespace

void Canvas::Awake() { AlignToScreen(); }

void Canvas::OnEnable() {
    // Removes an earlier entry first, so a canvas is listed once and moves to the end when enabled
    // again.
    Forget(this);
    EnabledCanvases().push_back(Ref<Canvas>(*this));
}

void Canvas::OnDisable() { Forget(this); }

void Canvas::OnDestroy() { OnDisable(); }

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    return !parent || !FindInParents<Canvas>(*parent);
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on to the top of the hierarchy, since the last canvas found is the outermost.
    for (Transform* at = transform().parent(); at; at = at->parent())
        if (Canvas* above = at->gameObject().GetComponent<Canvas>()) root = above;
    return *root;
}

Camera* Canvas::eventCamera() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas().eventCamera();
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
}

Vector2 Canvas::pixelSize() const {
    if (Camera* camera = eventCamera())
        return Vector2{static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
    return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas().scaleFactor();
    CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFactorFor(pixelSize()) : 1.0f;
}

void Canvas::AlignToScreen() {
    RectTransform* rect = gameObject().rectTransform();
    if (!rect || !isRootCanvas()) return;
    const Vector2 pixels = pixelSize();
    const float scale = scaleFactor();
    rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{0.5f, 0.5f};
    // The size is in canvas units and localScale brings it back to pixels: 1920 x 1080 at scale
    // 1.5 gives 1280 x 720.
    rect->sizeDelta = Vector2{pixels.x / scale, pixels.y / scale};
    rect->localRotationZ = 0;
    if (Camera* camera = eventCamera()) {
        // One canvas unit covers `scale` pixels of the camera's view.
        const float worldPerPixel = pixels.y > 0 ? 2 * camera->orthographicSize / pixels.y : 1;
        const Vector3 eye = camera->transform().position();
        rect->anchoredPosition = Vector2{eye.x, eye.y};
        rect->localPosition.z = eye.z - planeDistance;
        // With orthographicSize 5 and 1080 pixels of height, a pixel is 10 / 1080 world units; 720
        // canvas units at scale 1.5 then span 10, the full view height.
        rect->localScale = Vector3{scale * worldPerPixel, scale * worldPerPixel, 1};
    } else {
        rect->anchoredPosition = Vector2{pixels.x / 2, pixels.y / 2};
        rect->localPosition.z = 0;
        rect->localScale = Vector3{scale, scale, 1};
    }
}

void Canvas::UpdateLayout() {
    CanvasWalker::Walk(
        transform(),
        [&](Transform& node, const CanvasGroupState&) {
            GameObject& object = node.gameObject();
            // The fitter goes before the group on the same object, so the group is checked after
            // any size change Fit makes.
            if (ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>(); fitter && IsEnabled(*fitter))
                fitter->Fit();
            if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && IsEnabled(*group))
                if (group->RebuildIfChanged()) ++layoutRebuilds_;
            return true;
        },
        [](Transform&, const CanvasGroupState&) {});
}

std::vector<Canvas*> Canvas::RootCanvases(Scene& scene) {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& entry : EnabledCanvases())
        if (Canvas* canvas = entry.Get(); canvas && &canvas->scene() == &scene && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    // Stable, so canvases with equal sortingOrder stay in the order they were enabled.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

}  // namespace engine
