/*
 * Tilts a simulated phone and checks what the widget does to the model's parameters and to its own
 * place. While live, the widget takes the x acceleration plus valueRamp each frame, sends it times
 * Factor through the controller to the parameters in XIndexs, and moves its y part of the way
 * towards Origin.y plus that sum times MoveFactor. While idle it does neither. The controller
 * stays inactive, so the fixture hands it the model by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/character/Live2dController.h"
#include "app/character/UIWidget_RotationByInputAcc.h"
#include "app/shell/ActiveScene.h"
#include "charmodel/Model.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"

namespace app {
namespace {

using engine::Vector3;

charmodel::ModelParameter Parameter(const char* id, float minimum, float maximum) {
    charmodel::ModelParameter parameter;
    parameter.id = id;
    parameter.minimumValue = minimum;
    parameter.maximumValue = maximum;
    return parameter;
}

// A model of three parameters behind a controller that never starts: the widget only
// needs its UpdateParam. The widget drives parameters 0 and 1 and one index the model lacks.
class TiltWidgetTest : public ::testing::Test {
protected:
    // Three different coordinates, so that a mixed-up axis or a return to zero is noticed.
    static constexpr Vector3 Origin{10, 20, 5};
    static constexpr float Factor = 30;
    static constexpr float MoveFactor = 40;
    static constexpr float SmoothValue = 3;

    engine::ManualClock clock;
    engine::Engine engine{clock};
    charmodel::Model* model = nullptr;
    UIWidget_RotationByInputAcc* widget = nullptr;

    void SetUp() override {
        engine::Input::Reset();
        ActiveScene::Set(&engine.scene());
        engine::GameObject& modelObject = engine.scene().CreateGameObject("Model");
        model = &modelObject.AddComponent<charmodel::Model>();
        model->Setup({Parameter("AngleX", -30, 30), Parameter("BodyX", -30, 30), Parameter("Untouched", -30, 30)},
                     {}, {});

        engine::GameObject& controllerObject = engine.scene().CreateGameObject("Live2dController");
        // Off before the controller is added; TakeModelFromLive2dTrans below then does by call
        // what the tests need from a start.
        controllerObject.SetActive(false);
        Live2dController& controller = controllerObject.AddComponent<Live2dController>();
        controller.Live2dTrans = &modelObject.transform();
        controller.TakeModelFromLive2dTrans();

        engine::GameObject& widgetObject = engine.scene().CreateGameObject("CharaWidget");
        // Set before the widget is added, so that the widget finds this place as its origin
        // whenever it reads it.
        widgetObject.transform().localPosition = Origin;
        widget = &widgetObject.AddComponent<UIWidget_RotationByInputAcc>();
        widget->Factor = Factor;
        widget->MoveFactor = MoveFactor;
        widget->SmoothValue = SmoothValue;
        // The model has parameters 0 to 2, so 7 checks that an index without a parameter is passed
        // over.
        widget->XIndexs = {0, 1, 7};
        // Parameter 2 must stay at 0 although Tilt gives the y axis a value too.
        widget->YIndexs = {2};
    }
    void TearDown() override {
        engine::Input::Reset();
        Live2dController::ins = nullptr;
        ActiveScene::Set(nullptr);
    }

    float Value(int index) const { return model->parameters()[static_cast<std::size_t>(index)].value; }
    Vector3 Position() const { return widget->transform().localPosition; }
    // The acceleration stays in force for all the frames stepped. Its y and z are fixed and not
    // zero, so a widget reading the wrong axis would give wrong numbers.
    void Tilt(float x, int frames = 1) {
        engine::Input::InjectAcceleration(Vector3{x, -0.3f, 0.9f});
        engine.StepFrames(frames);
    }
    // The share of the remaining distance covered in one frame: 3 / 30 = 0.1 at 30 frames a
    // second.
    static float Step() { return SmoothValue / 30.0f; }
};

struct TiltCase {
    const char* name;
    float acceleration;
    float valueRamp;
    float expectedValue;  // of both driven parameters
};

class TiltCaseTest : public TiltWidgetTest, public ::testing::WithParamInterface<TiltCase> {};

// One frame from rest. Right: 0.5 * 30 = 15 for the parameters, and y goes from 20 to 20 + 0.5 *
// 40 * 0.1 = 22. RampAdds: (0.1 + 0.2) * 30 = 9.
TEST_P(TiltCaseTest, LiveWidgetDrivesItsParametersAndLeansTowardsTheTilt) {
    const TiltCase& tilt = GetParam();
    widget->valueRamp = tilt.valueRamp;
    widget->SetInteract(true);
    Tilt(tilt.acceleration);

    EXPECT_FLOAT_EQ(Value(0), tilt.expectedValue);
    EXPECT_FLOAT_EQ(Value(1), tilt.expectedValue);
    EXPECT_EQ(Value(2), 0) << "only XIndexs are driven";
    const float a = tilt.acceleration + tilt.valueRamp;
    // The lean uses the sum without the parameter's limits: BeyondRange asks for 60 and gets 30,
    // yet y still moves by 2 * 40 * 0.1 = 8.
    EXPECT_FLOAT_EQ(Position().y, Origin.y + a * MoveFactor * Step());
    EXPECT_EQ(Position().x, Origin.x);
    EXPECT_EQ(Position().z, Origin.z);
}

INSTANTIATE_TEST_SUITE_P(Tilts, TiltCaseTest,
                         ::testing::Values(TiltCase{"Right", 0.5f, 0, 15}, TiltCase{"Left", -0.25f, 0, -7.5f},
                                           TiltCase{"RampAdds", 0.1f, 0.2f, 9},
                                           // The controller keeps a value in its parameter's range.
                                           TiltCase{"BeyondRange", 2, 0, 30}, TiltCase{"BelowRange", -3, 0, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiltWidgetTest, IdleWidgetWritesNothingAndStaysPut) {
    Tilt(0.5f, 10);
    for (int index = 0; index < 3; ++index) EXPECT_EQ(Value(index), 0) << index;
    EXPECT_EQ(Position(), Origin);
    EXPECT_FALSE(widget->IsInteracted());
}

TEST_F(TiltWidgetTest, ReturnsTowardsItsOriginOnlyWhileLive) {
    widget->SetInteract(true);
    Tilt(0.5f, 20);
    const Vector3 leaned = Position();
    // The lean heads for 20 above the origin and covers a tenth of the rest each frame, so after
    // 20 frames it is near 17.6, well past 10.
    ASSERT_GT(leaned.y, Origin.y + 10);

    // Switched off, it keeps its place whatever the phone does.
    widget->SetInteract(false);
    // The phone is level now, so a widget that was still live would move back and write 0.
    Tilt(0, 10);
    EXPECT_EQ(Position(), leaned);
    EXPECT_FLOAT_EQ(Value(0), 15) << "the last written value stays";

    // Live again with the phone level: it closes the distance each frame.
    widget->SetInteract(true);
    float distance = leaned.y - Origin.y;
    for (int frame = 0; frame < 10; ++frame) {
        engine.Step();
        const float now = Position().y - Origin.y;
        // With no tilt the goal is the origin, and nine tenths of the distance remain after each
        // frame. The distance is measured anew each time, so rounding does not add up.
        EXPECT_NEAR(now, distance * (1 - Step()), 1e-4f);
        distance = now;
    }
    EXPECT_EQ(Value(0), 0);
}

}  // namespace
}  // namespace app
