#include "DeviceScene.h"

#include "ClockTicker.h"
#include "ConnectReport.h"
#include "ReminderReport.h"
#include "app/character/Live2dController.h"
#include "app/link/FileReceiver.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/CharacterModelView.h"
#include "app/scene/Theme.h"
#include "app/scene/TipWindowView.h"
#include "app/shell/ActiveScene.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIHierarchy.h"

namespace app {

namespace {

engine::Canvas& BuildCanvas(engine::Scene& scene, engine::Camera& camera) {
    engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = engine::Vector2{Theme::CanvasWidth, Theme::CanvasHeight};
    return canvas;
}

// The shell object holds the tips the listener and the controller show, but stays inactive: its
// start-up sequence is the phone's, with windows the device does not have.
engine::Canvas& BuildShell(engine::Scene& scene) {
    auto& camera = scene.CreateGameObject("UICam").AddComponent<engine::Camera>();
    camera.clearColor = Theme::Background;
    engine::Canvas& canvas = BuildCanvas(scene, camera);
    engine::GameObject& managerObject = scene.CreateGameObject("UIManager");
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<UIManager>();
    manager.RootCanvas = &canvas;
    manager.UICanvas = &canvas;
    manager.UICam = &camera;
    manager.UITipWindow = &BuildTipWindow(canvas.transform());
    return canvas;
}

}  // namespace

void DeviceScene::Build(engine::Engine& engine, const DeviceLinkSettings& link, const std::filesystem::path& assets,
                        DeviceConsole& console) {
    engine::Scene& scene = engine.scene();
    ActiveScene::Set(&scene);
    TimeManager::Instance().SetClock(&engine.clock());
    engine::Canvas& canvas = BuildShell(scene);

    scene.CreateGameObject("TimeManager").AddComponent<ClockTicker>();
    // Under the tips, which the shell built first: the character is the device's whole screen.
    CharacterModelView::Build(engine, canvas.transform(), 0, assets);

    auto& receiver = scene.CreateGameObject("FileReceiver").AddComponent<FileReceiver>();
    receiver.ListenPort = link.listenPort;
    receiver.ClientPort = link.clientPort;
    receiver.AnnounceAddress = link.announce;

    auto& connects = scene.CreateGameObject("ConnectReport").AddComponent<ConnectReport>();
    connects.Console = &console;
    connects.Receiver = &receiver;
    scene.CreateGameObject("ReminderReport").AddComponent<ReminderReport>().Console = &console;
}

}  // namespace app
