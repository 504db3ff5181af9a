/*
 * Assembles the running app from the services it is handed. Build first publishes those services
 * through statics and singletons, then creates the windows under one root canvas and hands most of
 * them to UIManager as references. The order of the window calls matters, because a window built
 * later lies over the earlier ones; the character model is the exception and is given an explicit
 * place. UIManager stays inactive throughout and is switched on at the very end, when its start-up
 * can find everything it refers to.
 */
#include "app/character_editor/UI_CharaArchiveWindow.h"

#include <stdexcept>

#include "app/character_editor/UIChara_UploadTexture.h"
#include "app/character_editor/UI_Character.h"
#include "app/character_editor/UI_CreateParts.h"
#include "app/design/UI_DesignMenuBar.h"
#include "app/design/UI_MobileHome.h"
#include "app/link/FileSender.h"
#include "app/photos/PhotoManager.h"
#include "app/photos/UI_GalleryPicker.h"
#include "app/reminders/TimeManager.h"
#include "app/reminders/UI_NotionDetailWindow.h"
#include "app/reminders/UI_NotionWindow.h"
#include "app/reminders/UI_TopStatusWindow.h"
#include "app/scene/AppScene.h"
#include "app/scene/BatteryGaugeView.h"
#include "app/scene/CharaArchiveWindowView.h"
#include "app/scene/CharaEditorPanelsView.h"
#include "app/scene/CharacterModelView.h"
#include "app/scene/CharacterView.h"
#include "app/scene/CongratulationEffectView.h"
#include "app/scene/FpsReadoutView.h"
#include "app/scene/GalleryPickerView.h"
#include "app/scene/LaunchCoverView.h"
#include "app/scene/LoginWindowView.h"
#include "app/scene/MobileHomeView.h"
#include "app/scene/NavigationWindowView.h"
#include "app/scene/NotionWindowView.h"
#include "app/scene/PageView.h"
#include "app/scene/RootCanvasView.h"
#include "app/scene/SettingWindowView.h"
#include "app/scene/SplashAdView.h"
#include "app/scene/TestWindowView.h"
#include "app/scene/Theme.h"
#include "app/scene/TipWindowView.h"
#include "app/scene/TopStatusWindowView.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AssetsFolder.h"
#include "app/settings/UI_SettingWindow.h"
#include "app/shell/ActiveScene.h"
#include "app/shell/UIManager.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "app/shell/firstrun/UI_NavigationWindow.h"
#include "app/shell/tips/UI_LetterWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "platform/DeviceUtils.h"
#include "platform/GalleryDesktop.h"

namespace app {

void AppScene::Build(engine::Engine& engine, const AppServices& services) {
    // Both required services are checked before anything is published or created, so a refused
    // call leaves the statics and the scene as they were.
    if (!services.preferences) throw std::invalid_argument("AppScene needs a preference store");
    if (!services.deviceUtils) throw std::invalid_argument("AppScene needs the device's battery");
    if (services.platform) engine::Application::SetPlatform(services.platform);
    PreferenceStore::Set(services.preferences);
    platform::DeviceUtils::SetCurrent(services.deviceUtils);
    // TimeManager keeps only a pointer, so the chosen clock must live as long as the app goes on
    // reading dates from it.
    TimeManager::Instance().SetClock(services.clock ? services.clock : &engine.clock());
    engine::Scene& scene = engine.scene();
    ActiveScene::Set(&scene);

    // Read before the shell's start-up asks for the letter flag.
    scene.CreateGameObject("UserFunctionData").AddComponent<UserFunctionData>();

    engine::GameObject& cameraObject = scene.CreateGameObject("UICam");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearColor = Theme::Background;
    engine::Canvas& canvas = BuildRootCanvas(scene, camera);
    // Parent of all the windows below; their order under it decides which one covers which.
    engine::Transform& windows = canvas.transform();

    // Inactive until its references are set: becoming active runs the start-up sequence.
    engine::GameObject& managerObject = scene.CreateGameObject("UIManager");
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<UIManager>();
    // Settings are optional, and each use of them in this method has its own null check; without
    // them the manager's links keep their defaults.
    if (services.settings) {
        manager.AlbumUrl = services.settings->AlbumUrl;
        manager.FeedBackUrl = services.settings->FeedBackUrl;
    }
    manager.RootCanvas = &canvas;
    manager.UICanvas = &canvas;
    manager.UICam = &camera;

    // The home window comes first and so lies lowest, with the character window next. Moving one
    // of these calls changes what covers what on the screen.
    manager.UIMobileHome = &BuildMobileHome(windows);
    manager.UICharacter = &BuildCharacter(windows);
    manager.UINotionWindow = &BuildNotionWindow(windows);
    manager.UISettingWindow = &BuildSettingWindow(windows);
    UI_TopStatusWindow& statusBar = BuildTopStatusWindow(windows);
    // Built under the status bar rather than under the canvas, so the gauge moves and hides
    // together with the bar.
    manager.UIBattery = &BuildBatteryGauge(statusBar.transform());
    manager.UIDesignMenuBar = &BuildDesignMenuBar(windows);
    manager.UICreateParts = &BuildCreateParts(windows);
    manager.UICharaUploadTextureWindow = &BuildUploadTextureWindow(windows);
    // An empty folder falls back to the source tree's. The character model further down makes the
    // same choice, so both read their content from one place.
    manager.UICharaArchiveWindow = &BuildCharaArchiveWindow(
        windows, services.assetsFolder.empty() ? AssetsFolder::SourceTreeFolder() : services.assetsFolder);
    // The editor component sits on a plain sheet, and the manager needs the component, not the
    // sheet's object.
    manager.UIDetailWindow = &BuildSheet(windows, "UIDetailWindow").AddComponent<UI_NotionDetailWindow>();

    // Windows of the other shell parts.
    // The device link: looks for the device from the first frame on.
    FileSender& fileSender = scene.CreateGameObject("FileSender").AddComponent<FileSender>();
    if (services.settings) fileSender.ApplySettings(services.settings->Network);
    // Over the home and character windows, under the windows opened over them.
    CharacterModelView::Build(engine, windows, manager.UICharacter->transform().GetSiblingIndex() + 1,
                              services.assetsFolder.empty() ? AssetsFolder::SourceTreeFolder() : services.assetsFolder);
    manager.UINavigationWindow = &BuildNavigationWindow(windows);
    manager.UILoginWindow = &BuildLoginWindow(windows);
    BuildAdvertising(windows, services);
    // Over the navigation bar, under the tips: a tip about a picked photo shows over it.
    platform::Gallery::SetCurrent(services.gallery);
    UI_GalleryPicker& galleryPicker = BuildGalleryPicker(windows);
    // Only the desktop gallery takes the scene's picker as its host. For another gallery, or for
    // none, the cast gives null and the step is skipped.
    if (auto* desktop = dynamic_cast<platform::GalleryDesktop*>(services.gallery)) desktop->SetPickerHost(&galleryPicker);
    manager.PhotoLibrary = &scene.CreateGameObject("PhotoManager").AddComponent<PhotoManager>();
    // Over the first-run window: its agreement prompts and panels open on top of it.
    manager.UITipWindow = &BuildTipWindow(windows);
    // Relies on BuildTipWindow having set LetterTipWindow, which is dereferenced here, so this
    // cannot move above the call that builds the tip window.
    if (services.settings) manager.UITipWindow->LetterTipWindow->ContactId = services.settings->ContactId;

    BuildCongratulationEffect(windows);
    // Built after the windows it has to cover. The frame-rate readout and the test window follow,
    // so they stay above the cover.
    manager.MainCanvas = &BuildLaunchCover(windows);
    BuildFpsReadout(windows, services.showFps);
    BuildTestWindow(windows, services.showTestWindow);

    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    // References must not be set below this line: the start-up sequence runs in this call and
    // would not see them.
    managerObject.SetActive(true);
}

}  // namespace app
