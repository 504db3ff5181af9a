/*
 * Converts points between world, viewport and screen space for an orthographic camera and keeps
 * the list of enabled cameras. Viewport space is the hub: WorldRect links it to the world and the
 * pixel size links it to the screen, so the direct world and screen conversions just chain two
 * steps. OnEnable and OnDisable maintain the shared list, which therefore stays in the order of
 * enabling.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

Camera::TextureSizeReader& SizeReader() {
    static Camera::TextureSizeReader reader;
    return reader;
}

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

void Camera::SetTextureSizeReader(TextureSizeReader reader) { SizeReader() = std::move(reader); }

int Camera::pixelWidth() const {
    // Without a reader the screen size is used even if a target texture is set.
    if (targetTexture && SizeReader()) return static_cast<int>(SizeReader()(*targetTexture).x);
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (targetTexture && SizeReader()) return static_cast<int>(SizeReader()(*targetTexture).y);
    return Screen::height();
}

float Camera::aspect() const {
    // Zero or less means no explicit aspect. The ratio then comes from the target, or is 1 when
    // the height is not positive.
    if (aspect_ > 0) return aspect_;
    const int height = pixelHeight();
    return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Rect Camera::WorldRect() const {
    const Vector3 center = transform().position();
    // Size 5 and aspect 1.6 around (0, 0) give the rectangle from (-8, -5), 16 wide and 10 high.
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return Rect{center.x - halfWidth, center.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Rect view = WorldRect();
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, transform().position().z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Rect view = WorldRect();
    // An empty view maps to 0 instead of dividing by zero.
    return {view.width == 0 ? 0 : (world.x - view.x) / view.width, view.height == 0 ? 0 : (world.y - view.y) / view.height,
            world.z - transform().position().z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const float width = static_cast<float>(pixelWidth());
    const float height = static_cast<float>(pixelHeight());
    return {width == 0 ? 0 : screen.x / width, height == 0 ? 0 : screen.y / height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// With that 16 by 10 view on a 1600 by 1000 target, world (4, 0) becomes viewport (0.75, 0.5) and
// then pixel (1200, 500).
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = Enabled();
    // Sorts a copy, so the shared list keeps its order; cameras of equal depth stay in the order
    // they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::main() {
    for (Camera* camera : Enabled()) {
        if (camera->isMain) return camera;
    }
    return nullptr;
}

}  // namespace engine
