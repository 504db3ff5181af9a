/*
 * This code builds the smallest scene in which the tip windows work, and offers short lookups into
 * it. The constructor sets the preference store and clears the singletons before building, then
 * steps one frame. Build creates the canvas, the tip window, an inactive shell object holding the
 * links, and the event system that taps need. The destructor clears the same static pointers
 * again, so a later test starts without them.
 */
#include "TipSceneFixture.h"

#include "app/scene/TipWindowView.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_LetterWindow.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIHierarchy.h"

namespace app::tipstest {

// The callback uses store, which the class declares before tester and which is therefore already
// constructed.
TipSceneFixture::TipSceneFixture()
    : tester([this](engine::Scene& scene) {
          // Before the scene exists, so the records it creates find the store.
          PreferenceStore::Set(&store);
          UserFunctionData::ins = nullptr;
          UIManager::ins = nullptr;
          Build(scene);
      }) {
    tester.StepFrames(1);
}

// The body runs before the members are destroyed, so the static pointers are cleared while the
// store and the scene still exist.
TipSceneFixture::~TipSceneFixture() {
    UIManager::ins = nullptr;
    UserFunctionData::ins = nullptr;
    PreferenceStore::Set(nullptr);
}

void TipSceneFixture::Build(engine::Scene& scene) {
    engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
    root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = engine::Vector2{720, 1560};
    scaler.matchWidthOrHeight = 0.5f;
    UI_TipWindow& window = BuildTipWindow(root.transform());
    // The contact is set on the letter window itself, whereas the two links are set on the shell.
    window.LetterTipWindow->ContactId = ContactId;

    // Inactive: found as the instance, but its start-up sequence never runs.
    engine::GameObject& shellObject = scene.CreateGameObject("UIManager");
    // Deactivated before the component is added, so the component is at no time on an active
    // object.
    shellObject.SetActive(false);
    UIManager& shell = shellObject.AddComponent<UIManager>();
    shell.AlbumUrl = AlbumUrl;
    shell.FeedBackUrl = FeedBackUrl;
    shell.UITipWindow = &window;

    scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
}

UI_TipWindow& TipSceneFixture::window() { return *tester.Find("UITipWindow").GetComponent<UI_TipWindow>(); }

UI_TipItem& TipSceneFixture::Item(std::string_view path) { return *tester.Find(path).GetComponent<UI_TipItem>(); }

bool TipSceneFixture::Shown(std::string_view path) {
    // Half-faded groups count as hidden, for instance an alpha of 0.5.
    return tester.Find(path).GetComponent<engine::CanvasGroup>()->alpha >= 1.0f;
}

int TipSceneFixture::ChildCount(std::string_view path) { return tester.Find(path).transform().childCount(); }

// The bar's present value, which during smoothing lags behind the target.
float TipSceneFixture::Bar() { return window().ProgressItem->ProgressBar->value(); }

}  // namespace app::tipstest
