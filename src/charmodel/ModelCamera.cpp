#include "charmodel/ModelCamera.h"

#include <algorithm>
#include <vector>

#include "charmodel/RenderController.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRenderBackend.h"

namespace charmodel {

namespace {

// Kept by enabling and disabling, so the frame hook walks no scene and allocates nothing.
std::vector<ModelCamera*>& EnabledCameras() {
    static std::vector<ModelCamera*> cameras;
    return cameras;
}

}  // namespace

ModelCamera::ModelCamera() = default;

ModelCamera::~ModelCamera() { std::erase(EnabledCameras(), this); }

void ModelCamera::OnEnable() {
    if (std::find(EnabledCameras().begin(), EnabledCameras().end(), this) == EnabledCameras().end())
        EnabledCameras().push_back(this);
}

void ModelCamera::OnDisable() { std::erase(EnabledCameras(), this); }

void ModelCamera::InstallFrameHook(engine::Engine& engine) {
    engine.AddHook(engine::FrameStage::AfterLateUpdate, [&engine] {
        const std::vector<ModelCamera*>& cameras = EnabledCameras();
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            ModelCamera& model = *cameras[i];
            const engine::Camera* camera = model.GetComponent<engine::Camera>();
            // A disabled camera renders only when asked (RenderNow).
            if (&model.scene() == &engine.scene() && camera && camera->enabled()) model.RenderNow();
        }
    });
}

void ModelCamera::RenderNow() {
    const engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera || !camera->targetTexture) return;
    // The offscreen frame is never shown: only the render texture is drawn into.
    if (!backend_) backend_ = std::make_unique<engine::SoftwareRenderBackend>(1, 1);
    backend_->SetRenderTarget(camera->targetTexture);
    backend_->Clear(camera->clearColor);
    if (engine::Transform* root = modelsRoot.Get()) DrawModelsBelow(*root, *camera);
    backend_->SetRenderTarget(nullptr);
    ++renderedFrames_;
}

void ModelCamera::DrawModelsBelow(engine::Transform& root, const engine::Camera& camera) {
    if (!root.gameObject().activeInHierarchy()) return;
    if (RenderController* model = root.gameObject().GetComponent<RenderController>()) {
        if (model->enabled()) model->Draw(*backend_, camera);
        return;  // a model's own children are its hit shapes
    }
    for (engine::Transform* child : root.children()) DrawModelsBelow(*child, camera);
}

}  // namespace charmodel
