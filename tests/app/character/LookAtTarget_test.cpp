/*
 * Injects touches and checks the position LookAtTarget gives for them. A touch is put into the
 * engine's input, a frame is stepped, and the target maps the finger from the viewport of the
 * controller's RendererCam to the range -1 to 1 on both axes, with y upwards. Input, the active
 * scene and the controller instance are global, so each test sets them up and clears them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/character/Live2dController.h"
#include "app/character/LookAtTarget.h"
#include "app/shell/ActiveScene.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

// The controller is left inactive: the target only reads its renderer camera.
class LookAtTargetTest : public ::testing::Test {
protected:
    // Declared before the engine, which is built with it and is destroyed first.
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine::Camera* camera = nullptr;
    LookAtTarget* target = nullptr;

    void SetUp() override {
        engine::Input::Reset();
        engine::Screen::SetSize(720, 1560);
        ActiveScene::Set(&engine.scene());
        engine::GameObject& controllerObject = engine.scene().CreateGameObject("Live2dController");
        // The object is switched off before it gets the controller, so the controller is at no
        // moment active.
        controllerObject.SetActive(false);
        Live2dController& controller = controllerObject.AddComponent<Live2dController>();
        camera = &engine.scene().CreateGameObject("RendererCam").AddComponent<engine::Camera>();
        controller.RendererCam = camera;
        target = &engine.scene().CreateGameObject("Model").AddComponent<LookAtTarget>();
        engine.Step();
    }
    void TearDown() override {
        engine::Input::Reset();
        // The instance and the scene belong to this fixture's engine. Both globals are cleared
        // here, or the next test would find pointers to destroyed objects.
        Live2dController::ins = nullptr;
        ActiveScene::Set(nullptr);
    }

    // An injected touch counts from the next frame on, so the position is read after a step.
    Vector3 TouchAt(Vector2 position) {
        engine::Input::InjectTouchBegin(0, position);
        engine.Step();
        return target->GetPosition();
    }
};

// Without a texture size the viewport is the 720 x 1560 screen. UpperLeftQuarter: 180 / 720 * 2 -
// 1 = -0.5 and 1170 / 1560 * 2 - 1 = 0.5. RenderTexture gives the same result from 64 / 256 and
// 384 / 512; measured against the screen, its x would be about -0.82.
struct TouchCase {
    const char* name;
    std::optional<Vector2> renderTextureSize;
    Vector2 touch;
    Vector2 expected;
};

class LookAtTargetTouchTest : public LookAtTargetTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(LookAtTargetTouchTest, FingerMapsFromTheCameraViewportToMinusOneToOne) {
    const TouchCase& touch = GetParam();
    std::unique_ptr<engine::RenderTexture> texture;
    if (touch.renderTextureSize) {
        texture = std::make_unique<engine::RenderTexture>(static_cast<int>(touch.renderTextureSize->x),
                                                          static_cast<int>(touch.renderTextureSize->y));
        camera->targetTexture = texture.get();
    }
    const Vector3 position = TouchAt(touch.touch);
    EXPECT_FLOAT_EQ(position.x, touch.expected.x);
    EXPECT_FLOAT_EQ(position.y, touch.expected.y);
    EXPECT_EQ(position.z, 0);
    EXPECT_TRUE(target->IsActive());
    // The texture dies with this function while the camera lives on in the fixture, so the camera
    // must let go of it first.
    camera->targetTexture = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Touches, LookAtTargetTouchTest,
    ::testing::Values(TouchCase{"ScreenCentre", std::nullopt, {360, 780}, {0, 0}},
                      TouchCase{"BottomLeftCorner", std::nullopt, {0, 0}, {-1, -1}},
                      TouchCase{"TopRightCorner", std::nullopt, {720, 1560}, {1, 1}},
                      TouchCase{"UpperLeftQuarter", std::nullopt, {180, 1170}, {-0.5f, 0.5f}},
                      // A camera drawing into its own texture has that texture's viewport.
                      TouchCase{"RenderTexture", Vector2{256, 512}, {64, 384}, {-0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookAtTargetTest, NoTouchIsTheCentre) {
    EXPECT_EQ(target->GetPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(target->IsActive());
}

TEST_F(LookAtTargetTest, LiftedFingerGoesBackToTheCentre) {
    // Proves that the finger had moved the target, without which the return to the centre would
    // show nothing.
    ASSERT_NE(TouchAt({720, 1560}), (Vector3{0, 0, 0}));
    engine::Input::InjectTouchEnd(0, {720, 1560});
    engine.Step();
    // The position is checked two frames after the lift; the test leaves open what it is in the
    // frame between.
    engine.Step();
    EXPECT_EQ(target->GetPosition(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(target->IsActive());
}

}  // namespace
}  // namespace app
