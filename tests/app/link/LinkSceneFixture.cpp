/*
 * Builds the small UI scene the link tests run in, and takes its global registrations back
 * afterwards. The builder given to the tester installs the fake preference store, clears two
 * singleton pointers and then creates the canvas, its windows, the shell object and the event
 * system. The read-back methods look objects up by path in that scene.
 */
#include "LinkSceneFixture.h"

#include "app/design/UI_MobileHome.h"
#include "app/link/NetUtility.h"
#include "app/scene/MobileHomeView.h"
#include "app/scene/TipWindowView.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIHierarchy.h"

namespace app::linktest {

LinkSceneFixture::LinkSceneFixture()
    : tester([this](engine::Scene& scene) {
          // Reset before the first object is created, so no component below meets a store or
          // singleton left by an earlier test.
          PreferenceStore::Set(&store);
          UserFunctionData::ins = nullptr;
          UIManager::ins = nullptr;
          engine::GameObject& root = engine::CreateUIObject(scene, "RootCanvas", nullptr);
          root.AddComponent<engine::Canvas>().renderMode = engine::RenderMode::ScreenSpaceOverlay;
          root.AddComponent<engine::CanvasScaler>().referenceResolution = engine::Vector2{720, 1560};
          UI_MobileHome& mobileHome = BuildMobileHome(root.transform());
          UI_TipWindow& tipWindow = BuildTipWindow(root.transform());

          engine::GameObject& shellObject = scene.CreateGameObject("UIManager");
          // Deactivated before the component is added, so the shell's start-up does not run and
          // its window fields can be filled in by hand.
          shellObject.SetActive(false);
          UIManager& shell = shellObject.AddComponent<UIManager>();
          shell.UITipWindow = &tipWindow;
          shell.UIMobileHome = &mobileHome;
          scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
      }) {
    NetUtility::UseHostAddresses(&host);
}

LinkSceneFixture::~LinkSceneFixture() {
    // This body runs before the members are destroyed, so the globals let go of the fakes while
    // those still exist.
    NetUtility::UseHostAddresses(nullptr);
    UIManager::ins = nullptr;
    UserFunctionData::ins = nullptr;
    PreferenceStore::Set(nullptr);
}

std::string LinkSceneFixture::ConfirmTipText() {
    // A fade in progress counts as hidden, so a waiting test sees the text only at full alpha.
    // Content and button label come back joined by a bar.
    if (tester.Find("UITipWindow/ConfirmItem").GetComponent<engine::CanvasGroup>()->alpha < 1.0f) return {};
    return tester.ReadText("UITipWindow/ConfirmItem/Content") + "|" +
           tester.ReadText("UITipWindow/ConfirmItem/BtnText");
}

UI_MobileHome& LinkSceneFixture::home() { return *tester.Find("UIMobileHome").GetComponent<UI_MobileHome>(); }

engine::Color LinkSceneFixture::SyncButtonColor() { return home().BtnDesignSync->targetGraphic->color(); }

}  // namespace app::linktest
