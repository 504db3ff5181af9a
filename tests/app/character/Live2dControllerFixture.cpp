/*
 * Builds the app's real scene on fake services and a manual clock, so tests can drive the
 * character controller frame by frame. The constructor prepares process-wide state and stored
 * preferences; a launch then builds the scene, fetches the controller and, unless the shipped
 * assets are asked for, puts a small model with known geometry under it. The helpers for touches,
 * screen points and the bubble read that running scene, so they need a launch first. A second
 * launch in one test replaces the scene but keeps the fakes and folders.
 */
#include "Live2dControllerFixture.h"

#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/AppServices.h"
#include "app/settings/AssetsFolder.h"
#include "app/shell/UIManager.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "charmodel/Model.h"
#include "charmodel/RenderController.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/media/Texture2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace app::charactertest {

namespace {

// The default doubles as the starting value, so a parameter nobody has changed reads as its
// default, such as 2 for "Size".
charmodel::ModelParameter Parameter(const char* id, float minimum, float maximum, float value) {
    charmodel::ModelParameter parameter;
    parameter.id = id;
    parameter.minimumValue = minimum;
    parameter.maximumValue = maximum;
    parameter.defaultValue = value;
    parameter.value = value;
    return parameter;
}

// Corners run anticlockwise from the bottom left, two units wide and high: left = -2 covers x from
// -2 to 0, left = 0 covers x from 0 to 2. The triangles 0-1-2 and 0-2-3 share the diagonal between
// corners 0 and 2.
charmodel::Drawable Square(const char* id, float left, int drawOrder) {
    charmodel::Drawable drawable;
    drawable.id = id;
    drawable.drawOrder = drawOrder;
    drawable.vertices = {{left, -1}, {left + 2, -1}, {left + 2, 1}, {left, 1}};
    drawable.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    drawable.triangles = {0, 1, 2, 0, 2, 3};
    return drawable;
}

// The shape is a child of the model, so its centre is in model space, the same space ScreenOf
// takes.
void AddHitBox(engine::GameObject& model, const char* name, int layer, engine::Vector2 centre, engine::Vector2 size) {
    engine::GameObject& shape = engine::GameObject::Create(model.scene(), name, &model.transform());
    shape.transform().localPosition = engine::Vector3{centre.x, centre.y, 0};
    auto& box = shape.AddComponent<engine::BoxCollider2D>();
    box.layer = layer;
    box.size = size;
}

}  // namespace

engine::GameObject& TestModel::Build(engine::Transform& parent, const std::string& name) {
    engine::GameObject& object = engine::GameObject::Create(parent.scene(), name, &parent);
    auto& model = object.AddComponent<charmodel::Model>();
    model.Setup({Parameter("Width", -1, 1, 0), Parameter("Size", 0, 10, 2), Parameter("Switch", 0, 1, 1)}, {},
                {Square("Left", -2, 0), Square("Right", 0, 1)});
    auto& renderer = object.AddComponent<charmodel::RenderController>();
    // One renderer per drawable, matched by index, so DrawableCount has to agree with the squares
    // given to Setup.
    renderer.renderers().resize(DrawableCount);
    for (charmodel::DrawableRenderer& each : renderer.renderers()) {
        // Each drawable gets a texture of its own, so replacing one leaves the other's alone
        // unless a test makes them share.
        each.mainTexture = std::make_shared<engine::Texture2D>(4, 4);
        each.mainTexture->Fill(engine::Color32{255, 255, 255, 255});
    }
    AddHitBox(object, "Head", 10, {0, 0}, {2, 2});
    AddHitBox(object, "Decoy", 3, DecoyCentre, {1, 1});
    return object;
}

// These singletons outlive a single test, so what an earlier one left in them is cleared here. A
// Minute of -1 equals no real clock minute.
Live2dControllerFixture::Live2dControllerFixture() {
    engine::Application::SetPersistentDataPath(dataFolder.Path().string());
    PlayerData::Instance().IsFirstOpen = 0;
    PlayerData::Instance().OwnerName.reset();
    TimeManager::Instance().Minute = -1;
    preferences.SetInt(PreferenceKeys::FirstOpen, 1);
    preferences.SetString(PreferenceKeys::OwnerName, "小满");
    preferences.SetInt(PreferenceKeys::ReadLetter, 1);
}

// Members go in reverse order of declaration, so the scene in tester_ is destroyed before the
// fakes and folders it was given pointers and paths to.
Live2dControllerFixture::~Live2dControllerFixture() = default;

void Live2dControllerFixture::Launch(date::local_seconds now) { Start(now, false); }

void Live2dControllerFixture::LaunchShipped(date::local_seconds now) { Start(now, true); }

void Live2dControllerFixture::Start(date::local_seconds now, bool shipped) {
    // One scene at a time: a tester clears the engine's globals when it goes.
    tester_.reset();
    // The builder below captures this local by reference, so it has to run before Start returns.
    AppServices services;
    services.preferences = &preferences;
    services.deviceUtils = &battery;
    services.gallery = &gallery;
    // Without the shipped assets the scene reads from an empty temporary folder, so no table comes
    // from disk.
    services.assetsFolder = shipped ? AssetsFolder::SourceTreeFolder() : assetsFolder.Path();
    SceneTesterOptions options;
    options.now = now;
    tester_ = std::make_unique<SceneTester>(
        SceneTester::EngineBuilder([this, &services, shipped](engine::Engine& engine) {
            AppScene::Build(engine, services);
            controller_ = &Live2dController::Instance();
            // The model is attached during the build, before the first frame is stepped.
            if (!shipped) controller_->Live2dTrans = &TestModel::Build(controller_->transform()).transform();
        }),
        options);
    UIManager::Instance().ShowMain();
    tester_->StepFrames(1);
}

std::shared_ptr<AudioData> Live2dControllerFixture::Line(const std::string& name, const std::string& content,
                                                         float duration) {
    auto line = std::make_shared<AudioData>();
    line->FileName = name;
    line->Content = content;
    line->Duration = duration;
    return line;
}

// The returned table holds a pointer to this fixture for counting and must not outlive it. The
// generator ignores its argument, so pick has to be a valid index into lines.
Live2dAudioConfig Live2dControllerFixture::CountedTable(std::vector<std::shared_ptr<AudioData>> lines, int pick) {
    Live2dAudioConfig table([this, pick](std::int32_t) {
        ++draws;
        return pick;
    });
    table.Cfg = std::move(lines);
    table.Init();
    return table;
}

// Steps frames + 1 frames in all: with the default, one with the finger down and one that sees it
// lifted.
void Live2dControllerFixture::Hold(engine::Vector2 screen, int frames) {
    engine::Input::InjectTouchBegin(0, screen);
    tester_->StepFrames(frames);
    engine::Input::InjectTouchEnd(0, screen);
    tester_->StepFrames(1);
}

// Goes from model space through world space to the renderer camera's pixels and drops the depth,
// so it follows the model's current placement and scale.
engine::Vector2 Live2dControllerFixture::ScreenOf(engine::Vector2 model) {
    const engine::Vector3 world = Controller().Live2dTrans->TransformPoint(engine::Vector3{model.x, model.y, 0});
    return engine::Vector2(Controller().RendererCam->WorldToScreenPoint(world));
}

// A bubble still partly faded, say at alpha 0.5, counts as not shown.
bool Live2dControllerFixture::BubbleShown() { return Controller().DialogGroup->alpha >= 1; }

std::string Live2dControllerFixture::BubbleText() { return Controller().CurrentDialogContent->text(); }

}  // namespace app::charactertest
