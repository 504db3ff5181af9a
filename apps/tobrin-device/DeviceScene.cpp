#include "DeviceScene.h"

#include "ClockTicker.h"
#include "ConnectReport.h"
#include "ReminderReport.h"
#include "app/character/Live2dController.h"
#include "app/link/FileReceiver.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/CharacterModelView.h"
#include "app/scene/RootCanvasView.h"
#include "app/scene/Theme.h"
#include "app/scene/TipWindowView.h"
#include "app/shell/ActiveScene.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

// The shell object holds the tips the listener and the controller show, but stays inactive: its
// start-up sequence is the phone's, with windows the device does not have.
engine::Canvas& BuildShell(engine::Scene& scene) {
    auto& camera = scene.CreateGameObject("UICam").AddComponent<engine::Camera>();
    camera.clearColor = Theme::Background;
    engine::Canvas& canvas = BuildRootCanvas(scene, camera);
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
