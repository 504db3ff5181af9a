#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "../../storage/TempFolder.h"
#include "app/scene/SceneTester.h"
#include "app/settings/AppSettings.h"
#include "platform/FakeAdsSdk.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace engine {
class CanvasGroup;
}

namespace app {

class UI_ButtonToggle;
class UI_LoginWindow;
class UIManager;

namespace firstruntest {

// The app's real scene on an in-memory preference store, started on demand so a test can
// seed the store first (a later launch, the letter already read).
class FirstRunSceneFixture : public ::testing::Test {
protected:
    FirstRunSceneFixture();
    ~FirstRunSceneFixture() override;

    void Launch();
    // A later launch on the same store.
    void Relaunch();

    SceneTester& tester() { return *tester_; }
    UIManager& shell();
    UI_LoginWindow& login();
    engine::CanvasGroup& Group(std::string_view path);
    bool Shown(std::string_view path) { return Alpha(path) >= 1.0f; }
    float Alpha(std::string_view path);
    // Touches reach the object: every canvas group above it is interactable and blocks raycasts.
    bool Touchable(std::string_view path);
    // The tab shows its active picture and caption colour.
    static bool Highlighted(const UI_ButtonToggle& toggle);

    // Frames until the name card takes touches; fails the test when it never does.
    void WaitForNameCard();
    // The box, then the first-privacy prompt's button: both agreement panels open.
    void OpenAgreementPanels();
    // Through the prompt and both panels, as the user agrees.
    void AgreeToPrivacy();
    // Presses the button at the path whatever lies over it.
    void Press(std::string_view path);
    void EnterName(std::string_view name);
    std::string StoredName() const;
    std::int32_t StoredFlag(const std::string& key) const;

    platform::FakePreferences store;
    platform::FakeDeviceUtils battery;
    platform::FakeAdsSdk ads;
    AppSettings settings;

private:
    app::testing::TempFolder dataFolder_;
    std::unique_ptr<SceneTester> tester_;
};

}  // namespace firstruntest
}  // namespace app
