#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

// An orthographic camera centred on its transform's position (its rotation
// is not used). Screen points are pixels from the bottom-left of its target;
// viewport points run 0..1 over the target; a screen or viewport z is the
// distance from the camera along the view axis.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height, world units
    RenderTexture* targetTexture = nullptr;  // null: the screen
    Color clearColor{0.19f, 0.30f, 0.47f, 0};
    float depth = 0;
    unsigned cullingMask = ~0u;

    // Width / height of the target unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // The visible world rectangle.
    Rect WorldRect() const;

    // How to read a render texture's pixel size; the render library sets it
    // (core cannot see RenderTexture's definition).
    using TextureSizeReader = std::function<Vector2(const RenderTexture&)>;
    static void SetTextureSizeReader(TextureSizeReader reader);

    void OnEnable() override;
    void OnDisable() override;
    // The enabled cameras, lowest depth first.
    static std::vector<Camera*> allCameras();
    // The first enabled camera of the scene tagged as main (see isMain).
    static Camera* main();
    bool isMain = false;

private:
    float aspect_ = 0;
};

}  // namespace engine
