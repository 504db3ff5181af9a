/*
 * Builds the app's scene on fake services and drives it by object path, as a user would by tapping
 * and typing. A test seeds the store, calls Launch and only then uses the other helpers, since the
 * tester and the shell do not exist before. The store belongs to the fixture and not to the scene,
 * so what one launch writes is there for the next, while the singletons are wiped in between to
 * imitate a new process.
 */
#include "FirstRunSceneFixture.h"

#include "app/scene/AppScene.h"
#include "app/shell/UIManager.h"
#include "app/shell/firstrun/UI_ButtonToggle.h"
#include "app/shell/firstrun/UI_LoginWindow.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app::firstruntest {

namespace {

// A fresh process: no singleton remembers an earlier scene.
void ForgetSingletons() {
    // Overwritten in place because Instance hands out a reference; the next two are only pointers
    // to objects of the old scene and are dropped.
    PlayerData::Instance() = PlayerData();
    UserFunctionData::ins = nullptr;
    UIManager::ins = nullptr;
    UI_TipWindow::SetIsTipsShow(false);
}

}  // namespace

FirstRunSceneFixture::FirstRunSceneFixture() {
    settings.AlbumUrl = "https://tobrin.example/album";
    engine::Application::SetPersistentDataPath(dataFolder_.Path().string());
}

FirstRunSceneFixture::~FirstRunSceneFixture() {
    // The scene goes first, while the singletons and the store its components may use are still
    // there.
    tester_.reset();
    ForgetSingletons();
    PreferenceStore::Set(nullptr);
    engine::Application::SetPersistentDataPath("");
}

void FirstRunSceneFixture::Launch() {
    ForgetSingletons();
    // The services carry plain pointers to the fixture's members, so the scene must not outlive
    // them.
    tester_ = std::make_unique<SceneTester>(SceneTester::EngineBuilder([this](engine::Engine& engine) {
        AppServices services;
        services.preferences = &store;
        services.deviceUtils = &battery;
        services.adsSdk = &ads;
        services.settings = &settings;
        AppScene::Build(engine, services);
    }));
    // One frame lets the components start before the test looks at them.
    tester_->StepFrames(1);
}

void FirstRunSceneFixture::Relaunch() {
    // Destroys the old scene before Launch wipes the singletons, so two scenes never exist side by
    // side.
    tester_.reset();
    Launch();
}

UIManager& FirstRunSceneFixture::shell() { return UIManager::Instance(); }

UI_LoginWindow& FirstRunSceneFixture::login() { return *shell().UILoginWindow; }

engine::CanvasGroup& FirstRunSceneFixture::Group(std::string_view path) {
    engine::CanvasGroup* group = tester().Find(path).GetComponent<engine::CanvasGroup>();
    // Throws with the path, so a misspelt or changed path reads as such and not as a null access.
    if (!group) throw SceneTesterError("no canvas group at " + std::string(path));
    return *group;
}

float FirstRunSceneFixture::Alpha(std::string_view path) { return Group(path).alpha; }

bool FirstRunSceneFixture::Touchable(std::string_view path) {
    const engine::CanvasGroupState state = engine::CanvasGroup::EffectiveState(tester().Find(path).transform());
    return state.interactable && state.blocksRaycasts;
}

bool FirstRunSceneFixture::Highlighted(const UI_ButtonToggle& toggle) {
    return toggle.GetComponent<engine::Image>()->sprite() == toggle.ToggleSprite &&
           toggle.Title->color() == toggle.Selected;
}

void FirstRunSceneFixture::WaitForNameCard() {
    // Ten simulated seconds at most; the state is checked before each step, so a card that is
    // already ready costs no frame.
    for (int frame = 0; frame < 10 * SceneTester::FramesPerSecond; ++frame) {
        if (Touchable("UILoginWindow/NormalCanvas")) return;
        tester().StepFrames(1);
    }
    // FAIL returns from this helper only, and the calling test continues.
    FAIL() << "the name card never took touches";
}

void FirstRunSceneFixture::OpenAgreementPanels() {
    tester().Tap("UILoginWindow/CheckToggle");
    tester().Tap("UITipWindow/UserFirstPrivacyItem/BtnClick");
    // Gives the panels a frame to open before they are tapped.
    tester().StepFrames(1);
}

void FirstRunSceneFixture::AgreeToPrivacy() {
    OpenAgreementPanels();
    // The service panel lies on top; each agreement closes its own panel.
    tester().Tap("UITipWindow/Sevices/BtnService");
    tester().Tap("UITipWindow/Privacy/BtnPrivacy");
    tester().StepFrames(1);
}

// Calls the button directly instead of sending a touch, so covering panels do not matter. The path
// must name an object with a Button; the result is not checked for null.
void FirstRunSceneFixture::Press(std::string_view path) { tester().Find(path).GetComponent<engine::Button>()->Press(); }

void FirstRunSceneFixture::EnterName(std::string_view name) {
    tester().Type("UILoginWindow/NameInput", name);
    tester().Tap("UILoginWindow/BtnCompleted");
}

// A missing key and a stored empty name both read as empty here; ask HasKey to tell them apart.
std::string FirstRunSceneFixture::StoredName() const { return store.GetString("OwnerName").value_or(""); }

std::int32_t FirstRunSceneFixture::StoredFlag(const std::string& key) const { return store.GetInt(key).value_or(0); }

}  // namespace app::firstruntest
