// One frame of the shipped character through its controller: a queued parameter change as a
// slider drag sends every frame, the after-updates application with its clamping and
// recording, the model's motions, physics and evaluation, and the draw into the character's
// render texture. The reference, in the same run, is the same frame with nothing queued.
// Heap allocations per frame are counted at malloc: the drag must add none.

#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "../charmodel/AllocationCounter.h"
#include "app/character/Live2dController.h"
#include "app/character/Live2dLoader.h"
#include "app/character/Live2dSyncData.h"
#include "app/settings/AssetsFolder.h"
#include "charmodel/Model.h"
#include "charmodel/ModelCamera.h"
#include "charmodel/ModelLoader.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/PhysicsController.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"

namespace {

constexpr float Frame = 1.0f / 30;
// The character's render texture in the app: the reference canvas.
constexpr int TargetWidth = 720;
constexpr int TargetHeight = 1560;
constexpr float ViewHalfHeight = 5;  // as the app's character camera

// The controller as the scene builds it, the character loaded under it, without the rest of
// the app: the frame is driven by hand in the engine's order.
class CharacterFrame {
public:
    CharacterFrame() : engine_(clock_), target_(TargetWidth, TargetHeight) {
        engine::Scene& scene = engine_.scene();
        engine::GameObject& object = engine::GameObject::Create(scene, "Live2dController");
        controller_ = &object.AddComponent<app::Live2dController>();
        const std::string path = (app::AssetsFolder::SourceTreeFolder() / "character/model.json").string();
        engine::GameObject* model =
            charmodel::ModelLoader::Load(object.transform(), path, &app::Live2dLoader::BuiltinLoadAssetPath);
        if (!model) throw std::runtime_error("the character model did not load: " + path);
        controller_->Live2dTrans = &model->transform();
        controller_->TakeModelFromLive2dTrans();
        controller_->L2dData = std::make_shared<app::Live2dSyncData>();
        controller_->L2dData->Init();
        animator_ = model->GetComponent<charmodel::MotionAnimator>();
        physics_ = model->GetComponent<charmodel::PhysicsController>();
        model_ = model->GetComponent<charmodel::Model>();

        engine::GameObject& cameraObject = engine::GameObject::Create(scene, "RendererCam");
        cameraObject.transform().localPosition = engine::Vector3{0, 0, -10};
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        camera.orthographicSize = ViewHalfHeight;
        camera.clearColor = engine::Color::Clear();
        camera.targetTexture = &target_;
        modelCamera_ = &cameraObject.AddComponent<charmodel::ModelCamera>();
        modelCamera_->modelsRoot = &object.transform();
        // The first frames size every buffer and the record's entry, with and without a change.
        for (int i = 0; i < 3; ++i) {
            Step(true);
            Step(false);
        }
    }

    void Step(bool dragging) {
        if (dragging) {
            sliderValue_ = sliderValue_ > 0.9f ? 0.0f : sliderValue_ + 0.01f;
            controller_->SetParameters(shape_, sliderValue_);
        }
        if (animator_) animator_->Update(Frame);
        controller_->LateUpdate();
        if (physics_) physics_->Update(Frame);
        modelCamera_->RenderNow();
    }

    void PickShapeParameter(int index) { shape_ = index; }
    int parameterCount() const { return static_cast<int>(model_->parameters().size()); }

private:
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::RenderTexture target_;
    app::Live2dController* controller_ = nullptr;
    charmodel::MotionAnimator* animator_ = nullptr;
    charmodel::PhysicsController* physics_ = nullptr;
    charmodel::Model* model_ = nullptr;
    charmodel::ModelCamera* modelCamera_ = nullptr;
    int shape_ = 0;
    float sliderValue_ = 0;
};

CharacterFrame& SharedFrame() {
    static CharacterFrame frame;
    return frame;
}

void RunFrames(benchmark::State& state, bool dragging) {
    CharacterFrame& frame = SharedFrame();
    // The last parameter: shape sliders come after the motion-driven ones in the model.
    frame.PickShapeParameter(frame.parameterCount() - 1);
    const long before = AllocationCount();
    for (auto _ : state) frame.Step(dragging);
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void FrameWithSliderDrag(benchmark::State& state) { RunFrames(state, true); }
void FrameWithoutChange(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(FrameWithoutChange)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithSliderDrag)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
