/*
 * Builds and tears down the app scene for the advertising tests. Launch seeds the preference
 * store, clears the singletons and then hands a scene tester a builder that wires the fixture's
 * store, battery, settings and the chosen SDK into the scene. Teardown runs the other way: the
 * scene ends first, then the global pointers to the fixture's objects are cleared, so that the
 * next test starts without them.
 */
#include "AdsSceneFixture.h"

#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/shell/UIManager.h"
#include "app/shell/ads/SplashAdMan.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/AdsSdk.h"

namespace app::adstest {

namespace {

// A fresh process: no singleton remembers an earlier scene.
void ForgetSingletons() {
    PlayerData::Instance() = PlayerData();
    UserFunctionData::ins = nullptr;
    UIManager::ins = nullptr;
    UI_TipWindow::SetIsTipsShow(false);
    TimeManager::Instance().Minute = -1;
}

}  // namespace

AdsSceneFixture::AdsSceneFixture() {
    settings.Ads.AppId = "5001121";
    settings.Ads.AppName = "Tobrin";
    settings.Ads.CodeId = "887654321";
    settings.Ads.LogTag = "[Ads] ";
    // Points the app's data path at this fixture's own temporary folder; the destructor sets it
    // back to empty.
    engine::Application::SetPersistentDataPath(dataFolder_.Path().string());
}

AdsSceneFixture::~AdsSceneFixture() {
    // The scene was given pointers to members of this fixture, so it ends while they still exist,
    // before the globals are reset.
    Close();
    ForgetSingletons();
    PreferenceStore::Set(nullptr);
    platform::AdsSdk::SetCurrent(nullptr);
    engine::Application::SetPersistentDataPath("");
}

void AdsSceneFixture::Launch(platform::AdsSdk* sdk, bool firstLaunch) {
    // A first launch writes nothing and does not clear the store, so it is a first run only while
    // these keys are absent.
    if (!firstLaunch) {
        store.SetInt(PreferenceKeys::FirstOpen, 1);
        store.SetString(PreferenceKeys::OwnerName, "小满");
        store.SetInt(PreferenceKeys::ReadLetter, 1);
    }
    ForgetSingletons();
    // The services point into this fixture and are not copies of its members. The tester is the
    // last member declared, so it is destroyed before what it points to.
    tester_ = std::make_unique<SceneTester>(SceneTester::EngineBuilder([this, sdk](engine::Engine& engine) {
        AppServices services;
        services.preferences = &store;
        services.deviceUtils = &battery;
        services.settings = &settings;
        services.adsSdk = sdk;
        AppScene::Build(engine, services);
    }));
}

void AdsSceneFixture::Close() {
    tester_.reset();
    // The ad of an ended scene belongs to an SDK that may be gone.
    SplashAdMan::SplashAd.reset();
}

bool AdsSceneFixture::Shown(std::string_view path) {
    const auto& group = *tester().Find(path).GetComponent<engine::CanvasGroup>();
    // A half-faded or partly switched group is neither Shown nor Hidden, so the two are not
    // opposites. The path must name an object that has a CanvasGroup.
    return group.alpha >= 1 && group.interactable && group.blocksRaycasts;
}

bool AdsSceneFixture::Hidden(std::string_view path) {
    const auto& group = *tester().Find(path).GetComponent<engine::CanvasGroup>();
    return group.alpha == 0 && !group.interactable && !group.blocksRaycasts;
}

}  // namespace app::adstest
