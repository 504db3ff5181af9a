/*
 * These tests run the whole app scene on fake services and check how the tip windows act together
 * with the home and login windows. Launch fills the preferences and settings, hands pointers to
 * them to the scene builder and steps the first frames. One group starts as a later run with the
 * letter unread, the other as a first run that has waited for the login window. Taps then go in by
 * object path, and the results are read from the canvas groups, the preferences and the fake
 * platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../storage/TempFolder.h"
#include "app/design/UI_MobileHome.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/settings/AppSettings.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

// The whole app on fakes, started for the first time or later with the letter unread.
class AppTipsTest : public ::testing::Test {
protected:
    // Prepares the state and builds the scene. The first lines reset singletons, which outlive a
    // single test, so nothing carries over from the one before. For a later run it stores the
    // first-open mark and a name but no ReadLetter value, which is what leaves the letter unread.
    void Launch(bool firstRun) {
        engine::Application::SetPersistentDataPath(dataFolder.Path().string());
        PlayerData::Instance().IsFirstOpen = 0;
        PlayerData::Instance().OwnerName.reset();
        TimeManager::Instance().Minute = -1;
        if (!firstRun) {
            preferences.SetInt(PreferenceKeys::FirstOpen, 1);
            preferences.SetString(PreferenceKeys::OwnerName, "小满");
        }
        settings.AlbumUrl = "https://tobrin.example/album";
        settings.FeedBackUrl = "https://tobrin.example/feedback";
        settings.ContactId = "tobrin-help";
        // The services hold pointers to members of this fixture, so those members must outlive the
        // scene built from them.
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.settings = &settings;
        tester = std::make_unique<SceneTester>(SceneTester::EngineBuilder(
            [this](engine::Engine& engine) { AppScene::Build(engine, services); }));
        tester->StepFrames(2);
    }

    // A group that is still fading counts as not shown: an alpha of 0.9 gives false.
    bool Shown(const char* path) { return tester->Find(path).GetComponent<engine::CanvasGroup>()->alpha >= 1; }
    UI_MobileHome& Home() { return *tester->Find("UIMobileHome").GetComponent<UI_MobileHome>(); }

    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    testing::TempFolder dataFolder;
    AppSettings settings;
    AppServices services;
    // Declared last and so destroyed first, while the fakes and settings that the scene points to
    // still exist.
    std::unique_ptr<SceneTester> tester;
};

class LetterOverHomeTest : public AppTipsTest {
protected:
    LetterOverHomeTest() { Launch(false); }
};

TEST_F(LetterOverHomeTest, ReadingItRecolorsTheHomeLetterButtonAndOpensTheProductPage) {
    ASSERT_TRUE(Shown("UITipWindow/LetterTipWindow"));
    const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "screenshots" / "tips";
    std::filesystem::create_directories(folder);
    // The picture is taken before the tap, while the letter still covers the home window.
    tester->SaveScreenshot(folder / "home-with-letter.png");

    tester->Tap("LetterTipWindow/BtnRead");
    EXPECT_FALSE(Shown("UITipWindow/LetterTipWindow"));
    // Compares the whole list, so a second opening of the same page would fail too.
    EXPECT_EQ(tester->fakePlatform().openedUrls, std::vector<std::string>{settings.AlbumUrl});
    EXPECT_EQ(preferences.GetInt(PreferenceKeys::ReadLetter), 1);
    EXPECT_EQ(Home().BtnLetter->targetGraphic->color(), Home().LetterReaded);
}

TEST_F(LetterOverHomeTest, ALetterShownByTheStartUpLeavesTheFlagClear) {
    // The tip window starts after the start-up sequence showed the letter, and clears the flag.
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
    // The flag is separate from what is visible. Here the letter is at full alpha while the flag
    // is down.
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
}

TEST_F(LetterOverHomeTest, CallUsCopiesTheContactFromTheSettings) {
    tester->Tap("LetterTipWindow/BtnCallUs");
    EXPECT_EQ(tester->fakePlatform().clipboardWrites, std::vector<std::string>{settings.ContactId});
    EXPECT_TRUE(Shown("UITipWindow/ConfirmItem"));
}

class FirstRunAgreementTest : public AppTipsTest {
protected:
    FirstRunAgreementTest() {
        Launch(true);
        // The taps need the login window up, so the wait has to come before any test body.
        tester->WaitSeconds(6);  // the first-run window's greeting fades in
    }
};

TEST_F(FirstRunAgreementTest, TheBoxIsTickedOnlyOnceThePrivacyPolicyIsAgreedTo) {
    tester->Tap("UILoginWindow/CheckToggle");
    ASSERT_TRUE(Shown("UITipWindow/UserFirstPrivacyItem"));
    tester->Tap("UITipWindow/UserFirstPrivacyItem/BtnClick");

    // Agreeing to the services alone must leave the box empty. The tick appears after the second
    // agreement, so checking between the two taps shows that one is not enough.
    tester->Tap("UITipWindow/Sevices/BtnService");
    EXPECT_FALSE(Shown("UILoginWindow/CheckCanvas"));
    tester->Tap("UITipWindow/Privacy/BtnPrivacy");
    EXPECT_TRUE(Shown("UILoginWindow/CheckCanvas"));
    EXPECT_FALSE(UI_TipWindow::IsTipsShow());
}

}  // namespace
}  // namespace app
