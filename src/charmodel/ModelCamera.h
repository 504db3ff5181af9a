#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Engine;
class SoftwareRenderBackend;
}  // namespace engine

namespace charmodel {

// On an object with an engine::Camera whose targetTexture is set: draws every
// active model below modelsRoot into that texture, once per frame after
// LateUpdate (before the canvas), with the software renderer, so headless and
// windowed runs draw the same pixels.
class ModelCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> modelsRoot;

    ModelCamera();
    ~ModelCamera() override;

    // Adds the frame hook that renders every enabled ModelCamera of the
    // engine's scene whose camera is enabled; call once when building the scene.
    static void InstallFrameHook(engine::Engine& engine);

    // Renders one frame now (clears the target with the camera's clear colour).
    void RenderNow();

    void OnEnable() override;
    void OnDisable() override;
    // Grows by one per rendered frame.
    unsigned long renderedFrames() const { return renderedFrames_; }

private:
    void DrawModelsBelow(engine::Transform& root, const engine::Camera& camera);

    std::unique_ptr<engine::SoftwareRenderBackend> backend_;
    unsigned long renderedFrames_ = 0;
};

}  // namespace charmodel
