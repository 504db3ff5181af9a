/*
 * Checks the calls through which UIManager passes requests on to panels lying over the home
 * window. A fresh app scene is built for each test on fake preferences, device and ads services,
 * then a call on the manager is followed by a look at the panel it reached: the values and
 * callbacks stored there and the CanvasGroup state that makes it visible. CurWindow is compared
 * with the window recorded in SetUp, because these panels must not replace it. PlayerData and
 * TimeManager are reached through Instance() and outlive a test, so SetUp writes their fields
 * before the scene is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../storage/TempFolder.h"
#include "app/character_editor/UIChara_UploadTexture.h"
#include "app/character_editor/UI_ColorHandle.h"
#include "app/character_editor/UI_CreateParts.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/shell/UIManager.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "platform/FakeAdsSdk.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

// The app's scene of a later launch, home shown: the forwarders open panels over it.
class UIManagerForward : public ::testing::Test {
protected:
    // The services hold pointers to these fakes. Members are destroyed in reverse order, so
    // tester, declared after them, goes first and the scene never outlives what it points to.
    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    platform::FakeAdsSdk ads;
    testing::TempFolder dataFolder;
    std::unique_ptr<SceneTester> tester;

    void SetUp() override {
        // Set before the scene is built, so that paths derived from it during the build already
        // lie in this test's own folder.
        engine::Application::SetPersistentDataPath(dataFolder.Path().string());
        PlayerData::Instance().IsFirstOpen = 0;
        PlayerData::Instance().OwnerName.reset();
        TimeManager::Instance().Minute = -1;
        preferences.SetInt(PreferenceKeys::FirstOpen, 1);
        preferences.SetInt(PreferenceKeys::ReadLetter, 1);
        AppServices services;
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.adsSdk = &ads;
        // The lambda captures the local services by reference, so it has to run before SetUp
        // returns.
        tester = std::make_unique<SceneTester>(
            SceneTester::EngineBuilder([&services](engine::Engine& engine) { AppScene::Build(engine, services); }));
        tester->StepFrames(1);
        homeWindow = Manager().CurWindow.Get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may rely on
        // homeWindow being set.
        ASSERT_NE(homeWindow, nullptr);
    }

    UIManager& Manager() { return *tester->Find("UIManager").GetComponent<UIManager>(); }
    engine::CanvasGroup& Group(const char* path) { return *tester->Find(path).GetComponent<engine::CanvasGroup>(); }
    // Not the opposite of Hidden: a group at alpha 0.5, or at alpha 1 with one flag off, is
    // neither. Tests therefore ask for the exact state they expect instead of negating the other
    // helper.
    bool Shown(const char* path) {
        const engine::CanvasGroup& group = Group(path);
        return group.alpha >= 1 && group.interactable && group.blocksRaycasts;
    }
    bool Hidden(const char* path) {
        const engine::CanvasGroup& group = Group(path);
        return group.alpha == 0 && !group.interactable && !group.blocksRaycasts;
    }

    UI_Base* homeWindow = nullptr;
};

TEST_F(UIManagerForward, PanelsStartHidden) {
    for (const char* path : {"UICreateParts/ColorHandle", "UICharaUploadTextureWindow", "UIDesignMenuBar/ModeContentCanvas"})
        EXPECT_TRUE(Hidden(path)) << path;
}

TEST_F(UIManagerForward, ColorHandleGetsTheColourAndEachCallbackInItsPlace) {
    // Holds the name of the callback that ran last, so two callbacks stored in each other's place
    // would show up as the wrong word.
    std::string called;
    engine::Color received;
    Manager().ShowCharaColorHandle(
        0.25f, 0.5f, 0.75f, [&](engine::Color colour) { called = "select", received = colour; },
        [&](engine::Color colour) { called = "update", received = colour; }, [&] { called = "back"; });

    const UI_ColorHandle& picker = *Manager().UICreateParts->ColorHandle;
    // Only three components are passed in; the picker's colour has to come out with alpha 1.
    EXPECT_EQ(picker.ColorValue(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_TRUE(Shown("UICreateParts/ColorHandle"));
    EXPECT_EQ(Manager().CurWindow.Get(), homeWindow);

    // Stops the test if a callback was not handed over, since the lines below call all three.
    ASSERT_TRUE(picker.OnColorSelect && picker.OnUpdateColor && picker.OnBackAct);
    picker.OnColorSelect(engine::Color::Red());
    EXPECT_EQ(called, "select");
    EXPECT_EQ(received, engine::Color::Red());
    // A different colour from the one before, so a value left in received by the select call
    // cannot pass for this one.
    picker.OnUpdateColor(engine::Color::Black());
    EXPECT_EQ(called, "update");
    EXPECT_EQ(received, engine::Color::Black());
    picker.OnBackAct();
    EXPECT_EQ(called, "back");
}

TEST_F(UIManagerForward, UploadTextureWindowGetsMasksPhotoAndNames) {
    // Three separate textures of different sizes, compared by pointer below, so that a photo or
    // mask landing in the wrong place is noticed.
    auto photo = std::make_shared<engine::Texture2D>(64, 32);
    auto outMask = std::make_shared<engine::Texture2D>(8, 8);
    auto captureMask = std::make_shared<engine::Texture2D>(4, 4);
    std::shared_ptr<engine::Texture2D> applied;
    std::string appliedName;

    Manager().ShowUploadTextureWindow(
        [&](std::shared_ptr<engine::Texture2D> texture, const std::string& name) {
            applied = std::move(texture);
            appliedName = name;
        },
        photo, "/storage/DCIM/Camera/IMG_0042.jpg", "Hair_Front", outMask, captureMask);

    const UIChara_UploadTexture& window = *Manager().UICharaUploadTextureWindow;
    // The two masks are passed as outMask, then captureMask: the second goes to the Mask component
    // and the first to the RectRIMG image.
    EXPECT_EQ(window.MaskComp->maskTexture, captureMask);
    EXPECT_EQ(window.RectRIMG->texture(), outMask.get());
    EXPECT_EQ(window.RImg->texture(), photo.get());
    // The photo at its own pixel size.
    EXPECT_EQ(window.RImg->rectTransform()->rect().width, 64);
    EXPECT_EQ(window.RImg->rectTransform()->rect().height, 32);
    // The folder part of the path is cut off, while the save name is kept as passed.
    EXPECT_EQ(window.fileName, "IMG_0042.jpg");
    EXPECT_EQ(window.saveName, "Hair_Front");
    ASSERT_TRUE(window.OnApplyTexture());
    // The first pair of parentheses fetches the stored callback and the second calls it.
    window.OnApplyTexture()(outMask, "Hair_Front.png");
    EXPECT_EQ(applied, outMask);
    EXPECT_EQ(appliedName, "Hair_Front.png");

    EXPECT_TRUE(Shown("UICharaUploadTextureWindow"));
    EXPECT_EQ(Manager().CurWindow.Get(), homeWindow);
}

TEST_F(UIManagerForward, ContentButtonsShowAndHideWithTheirCanvas) {
    // Shown first because the canvas starts hidden; hiding alone would pass even if the call did
    // nothing.
    Manager().DisplayContentBtnCanvas(true);
    EXPECT_TRUE(Shown("UIDesignMenuBar/ModeContentCanvas"));
    Manager().DisplayContentBtnCanvas(false);
    EXPECT_TRUE(Hidden("UIDesignMenuBar/ModeContentCanvas"));
    // The bar itself is left as it was.
    EXPECT_TRUE(Hidden("UIDesignMenuBar"));
    EXPECT_EQ(Manager().CurWindow.Get(), homeWindow);
}

}  // namespace
}  // namespace app
