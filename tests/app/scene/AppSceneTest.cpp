/*
 * Runs the app's whole scene on fake platform services and checks what the user would see.
 * AppLaunch prepares the stored preferences and a scratch data folder, Launch builds the scene
 * inside a SceneTester, and the tests step frames, tap and read canvas groups or texts. The
 * derived fixtures start from later states: WindowSwitch after a later launch, ReminderSet on top
 * of that, and HomeWindow with the cover hidden. Preferences and fake device values have to be set
 * before Launch, because the first-run decision is already made while the scene is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <date/date.h>

#include "../storage/TempFolder.h"
#include "app/character_editor/UI_Character.h"
#include "app/design/UI_MobileHome.h"
#include "app/reminders/NotionData.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/reminders/TimeManager.h"
#include "app/reminders/UI_NotionWindow.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/scene/Theme.h"
#include "app/settings/UI_SettingWindow.h"
#include "app/shell/UIManager.h"
#include "app/shell/UI_Base.h"
#include "app/shell/effects/FpsDetected.h"
#include "app/shell/effects/UIWidget_BatteryCharge.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/FileBytes.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "platform/FakeAdsSdk.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// The app's scene on fakes: a preference store, a scratch data folder and a manual clock.
class AppLaunch : public ::testing::Test {
protected:
    // The services handed to the scene point to these fakes. Members are destroyed in reverse
    // order, so tester, declared last, takes the scene down while the fakes and the folder still
    // exist.
    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    platform::FakeAdsSdk ads;
    testing::TempFolder dataFolder;
    std::unique_ptr<SceneTester> tester;

    AppLaunch() {
        // Has to happen before the scene is built, so that the app's data goes to the scratch
        // folder and one case cannot load another's reminders.
        engine::Application::SetPersistentDataPath(dataFolder.Path().string());
        // The user record outlives scenes within one process; start every case from a fresh install.
        PlayerData::Instance().IsFirstOpen = 0;
        PlayerData::Instance().OwnerName.reset();
        // No real minute equals -1, so the first frame of a scene always counts as a new minute
        // and gives a tick, even at minute 0.
        TimeManager::Instance().Minute = -1;
    }

    // Makes the next Launch a later one. An unread letter is expressed by leaving its key out, not
    // by storing 0.
    void RecordEarlierRun(bool letterRead) {
        preferences.SetInt(PreferenceKeys::FirstOpen, 1);
        preferences.SetString(PreferenceKeys::OwnerName, "小满");
        if (letterRead) preferences.SetInt(PreferenceKeys::ReadLetter, 1);
    }

    // Returns a copy whose pointers refer to the fixture's fakes, so a test can change single
    // settings, such as showFps, before launching.
    AppServices Services() {
        AppServices services;
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.adsSdk = &ads;
        return services;
    }

    // The temporary from Services() lives until the inner Launch returns, which covers the build.
    void Launch(SceneTesterOptions options = {}) { Launch(Services(), options); }
    void Launch(const AppServices& services, SceneTesterOptions options = {}) {
        // The builder holds the services by reference, so it may run only while this call lasts.
        // The tester runs it during construction, which is why tests can look at the scene before
        // stepping a frame.
        tester = std::make_unique<SceneTester>(
            SceneTester::EngineBuilder([&services](engine::Engine& engine) { AppScene::Build(engine, services); }),
            options);
    }

    // The reference belongs to the current scene and must not be kept once tester is reset.
    UIManager& Manager() { return *tester->Find("UIManager").GetComponent<UIManager>(); }

    engine::CanvasGroup& Group(const char* path) { return *tester->Find(path).GetComponent<engine::CanvasGroup>(); }
    // Shown and Hidden are not opposites: a half-faded group with alpha 0.5 is neither. Use Hidden
    // to prove that a window is gone, as a false Shown only says that it is not fully there.
    bool Shown(const char* path) {
        const engine::CanvasGroup& group = Group(path);
        return group.alpha >= 1 && group.interactable && group.blocksRaycasts;
    }
    bool Hidden(const char* path) {
        const engine::CanvasGroup& group = Group(path);
        return group.alpha == 0 && !group.interactable && !group.blocksRaycasts;
    }

    bool AdsStarted() const { return !ads.inits.empty(); }
};

// With no earlier run recorded, the cover is hidden at once and the login window shows. Home is
// already the current window behind it.
TEST_F(AppLaunch, FirstLaunchShowsTheFirstRunWindowAtOnceWithoutLetterOrAds) {
    Launch();

    // Decided while the scene is built, before any frame.
    EXPECT_TRUE(Hidden("MainCanvas"));
    EXPECT_TRUE(Shown("UILoginWindow"));
    EXPECT_TRUE(Hidden("UITipWindow/LetterTipWindow"));
    EXPECT_FALSE(AdsStarted());
    EXPECT_EQ(Manager().CurWindow.Get(), Manager().UIMobileHome.Get());

    // Some frames are run to catch a letter or an ad start that is merely delayed.
    tester->StepFrames(3);
    EXPECT_TRUE(Hidden("UITipWindow/LetterTipWindow"));
    EXPECT_FALSE(AdsStarted());
    EXPECT_TRUE(ads.loads.empty());
}

struct LaterLaunchCase {
    const char* name;
    bool letterRead;
    bool letterShown;
};

class LaterLaunch : public AppLaunch, public ::testing::WithParamInterface<LaterLaunchCase> {};

// Both cases share the ad part and differ only in the letter: an unread one shows, a read one
// stays hidden.
TEST_P(LaterLaunch, ShowsTheLetterOnlyWhenUnreadAndStartsTheAdsWithASplash) {
    RecordEarlierRun(GetParam().letterRead);
    Launch();
    tester->StepFrames(1);

    EXPECT_EQ(Shown("UITipWindow/LetterTipWindow"), GetParam().letterShown);
    ASSERT_TRUE(AdsStarted());
    // The test itself reports the SDK start as successful; one frame later exactly one load must
    // be on record.
    ads.FinishStart(true);
    tester->StepFrames(1);
    EXPECT_EQ(ads.loads.size(), 1u);  // the splash ad
    EXPECT_TRUE(Hidden("UILoginWindow"));
    // The cover waits for the splash ad to end.
    EXPECT_TRUE(Shown("MainCanvas"));
    EXPECT_TRUE(Shown("UIMobileHome"));
    EXPECT_TRUE(Shown("UINavigationWindow"));
    EXPECT_EQ(Manager().CurWindow.Get(), Manager().UIMobileHome.Get());
}

INSTANTIATE_TEST_SUITE_P(Letter, LaterLaunch,
                         ::testing::Values(LaterLaunchCase{"Unread", false, true},
                                           LaterLaunchCase{"Read", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ShowMain hides the MainCanvas cover. The second call shows that it does not toggle, so it may be
// called from more than one place.
TEST_F(AppLaunch, CoverHiddenOnceStaysHidden) {
    RecordEarlierRun(true);
    Launch();
    Manager().ShowMain();
    Manager().ShowMain();
    EXPECT_TRUE(Hidden("MainCanvas"));
}

// The listed paths are checked with Hidden, so a window that is invisible but still takes input
// fails as well.
TEST_F(AppLaunch, StartsWithOnlyHomeAndTheNavigationBarAmongTheWindows) {
    RecordEarlierRun(true);
    Launch();
    tester->StepFrames(1);
    EXPECT_TRUE(Shown("UIMobileHome"));
    EXPECT_TRUE(Shown("UINavigationWindow"));
    EXPECT_TRUE(Shown("UITopStatusWindow"));
    for (const char* path : {"UICharacter", "UINotionWindow", "UISettingWindow", "UICreateParts",
                             "UICharaArchiveWindow", "UIDetailWindow", "UIDesignMenuBar", "UIMobileHome/DesignMenu"})
        EXPECT_TRUE(Hidden(path)) << path;
}

// Switching shows and hides through the windows' own operations, so a window that is
// already current keeps whatever state it is in.
class WindowSwitch : public AppLaunch {
protected:
    void SetUp() override {
        RecordEarlierRun(true);
        Launch();
        tester->StepFrames(1);
    }
};

// Sets the window to a state that neither Show nor Hide would leave behind, so a second switch
// that touched it would be noticed.
TEST_F(WindowSwitch, BackToTheCurrentWindowChangesNothing) {
    Manager().BackToNotion();
    ASSERT_EQ(Manager().CurWindow.Get(), Manager().UINotionWindow.Get());
    Group("UINotionWindow").alpha = 0.5f;  // a Show would make it 1 again

    Manager().BackToNotion();

    EXPECT_EQ(Group("UINotionWindow").alpha, 0.5f);
    EXPECT_EQ(Manager().CurWindow.Get(), Manager().UINotionWindow.Get());
    EXPECT_TRUE(Hidden("UIMobileHome"));
}

// The navigation bar is hidden by hand first. Its return therefore comes from BackToHome and is
// not left over from the launch.
TEST_F(WindowSwitch, BackToHomeFromSettingsShowsHomeAndTheNavigationBar) {
    Manager().BackToSetting();
    EXPECT_TRUE(Hidden("UIMobileHome"));
    EXPECT_TRUE(Shown("UISettingWindow"));
    Manager().DisplayBottomNavBar(false);

    Manager().BackToHome();

    EXPECT_TRUE(Hidden("UISettingWindow"));
    EXPECT_TRUE(Shown("UIMobileHome"));
    EXPECT_TRUE(Shown("UINavigationWindow"));
    EXPECT_EQ(Manager().CurWindow.Get(), Manager().UIMobileHome.Get());
}

// The counterpart of the case above: BackToChara swaps the windows but does not bring a hidden
// navigation bar back.
TEST_F(WindowSwitch, OtherWindowsLeaveTheNavigationBarAsItIs) {
    Manager().DisplayBottomNavBar(false);
    Manager().BackToChara();
    EXPECT_TRUE(Hidden("UINavigationWindow"));
    EXPECT_TRUE(Shown("UICharacter"));
    EXPECT_TRUE(Hidden("UIMobileHome"));
}

// Unlike the BackTo calls, this one leaves CurWindow on home although the character window is
// showing, and it sets NeedShowBack. Code that relies on CurWindow has to expect this state.
TEST_F(WindowSwitch, CharacterFromHomeOpensThePartsEditorAndKeepsHomeCurrent) {
    Manager().SwitchWindowToCharacterAndJumpToCreate();

    EXPECT_TRUE(Hidden("UINavigationWindow"));
    EXPECT_TRUE(Shown("UICharacter"));
    EXPECT_TRUE(Shown("UICreateParts"));
    EXPECT_TRUE(Manager().UICharacter->NeedShowBack);
    EXPECT_EQ(Manager().CurWindow.Get(), Manager().UIMobileHome.Get());
}

TEST_F(WindowSwitch, ConnectingColoursTheSyncButton) {
    UI_MobileHome& home = *Manager().UIMobileHome;
    // Makes sure that the button does not have the alive colour yet; otherwise the check after
    // ToggleConnect would prove nothing.
    ASSERT_NE(home.BtnDesignSync->targetGraphic->color(), home.SyncAliveColor);
    Manager().ToggleConnect();
    EXPECT_EQ(home.BtnDesignSync->targetGraphic->color(), home.SyncAliveColor);
}

// Turns the bar on before turning it off, since it is hidden after launch and the second check
// would pass without any work done.
TEST_F(WindowSwitch, DesignHeadBarFollowsItsDisplayFlag) {
    Manager().DisplayHomeWindowDesignHeadBar(true);
    EXPECT_TRUE(Shown("UIMobileHome/DesignMenu"));
    Manager().DisplayHomeWindowDesignHeadBar(false);
    EXPECT_TRUE(Hidden("UIMobileHome/DesignMenu"));
}

struct PixelScaleCase {
    int width;
    int height;
    float pixelScale;
};

class PixelScale : public AppLaunch, public ::testing::WithParamInterface<PixelScaleCase> {};

// The root canvas is 720 units wide, so the scale is width / 720: 1080 gives 1.5 and 360 gives
// 0.5. Both 1080 screens give 1.5 despite heights of 2340 and 1920, so the height has no part in
// it.
TEST_P(PixelScale, IsScreenPixelsPerRootCanvasUnit) {
    SceneTesterOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    Launch(options);
    EXPECT_FLOAT_EQ(Manager().PixelScale(), GetParam().pixelScale);
}

INSTANTIATE_TEST_SUITE_P(Screens, PixelScale,
                         ::testing::Values(PixelScaleCase{720, 1560, 1.0f}, PixelScaleCase{1080, 2340, 1.5f},
                                           PixelScaleCase{1080, 1920, 1.5f}, PixelScaleCase{360, 780, 0.5f}));

TEST_F(AppLaunch, HoldsTheEngineAtThirtyFramesPerSecond) {
    const AppServices services = Services();
    // Written out instead of using Launch, because the rate has to be set to 60 inside the
    // builder, just before the scene is built. The 30 found afterwards must then come from the
    // scene.
    tester = std::make_unique<SceneTester>(SceneTester::EngineBuilder([&services](engine::Engine& engine) {
        engine::Application::SetTargetFrameRate(60);
        AppScene::Build(engine, services);
    }));
    EXPECT_EQ(engine::Application::targetFrameRate(), UIManager::TargetFrameRate);
    EXPECT_EQ(UIManager::TargetFrameRate, 30);
}

// Both objects exist in the scene but are inactive, so Find has to return inactive objects too.
TEST_F(AppLaunch, DiagnosticsAreOffUnlessAskedFor) {
    Launch();
    tester->StepFrames(1);
    EXPECT_FALSE(tester->Find("FpsDetected").activeSelf());
    EXPECT_FALSE(tester->Find("UITest").activeSelf());
}

TEST_F(AppLaunch, DiagnosticsFlagsTurnOnTheFrameRateAndTheTestWindow) {
    AppServices services = Services();
    services.showFps = true;
    services.showTestWindow = true;
    Launch(services);
    tester->StepFrames(1);
    // One frame is too short for a measurement, so the text is still the waiting one.
    EXPECT_EQ(tester->ReadText("FpsDetected/FPS"), FpsDetected::wait);
    // 720 by 1560 is the tester's default screen, as no options are passed.
    EXPECT_EQ(tester->ReadText("UITest/Text_Resolution"), "720*1560");
}

TEST_F(AppLaunch, StatusBarGaugeShowsTheBatteryLevel) {
    // The fake is set before Launch, so the first frame already reads 42.
    battery.batteryLevel = 42;
    battery.batteryStatus = platform::BatteryStatus::Discharging;
    Launch();
    tester->StepFrames(1);
    EXPECT_EQ(Manager().UIBattery.Get(), tester->Find("UITopStatusWindow/UIBattery").GetComponent<UIWidget_BatteryCharge>());
    EXPECT_EQ(tester->ReadText("UIBattery/PowerValue"), "42");
}

// The check before the call rules out a quitting flag left over from an earlier case.
TEST_F(AppLaunch, RestartOrKillAppQuitsOnTheDesktop) {
    Launch();
    ASSERT_FALSE(engine::Application::isQuitting());
    Manager().RestartOrKillApp();
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(AppLaunch, TopStatusBarShowsTheTimeAndFollowsTheMinute) {
    SceneTesterOptions options;
    options.timeZone = "Asia/Shanghai";
    // The start is two seconds before the full minute, so 2.5 seconds of waiting carry the clock
    // from 07:05:58 past 07:06:00.
    options.now = date::local_days{date::year{2026} / 3 / 9} + 7h + 5min + 58s;
    Launch(options);
    tester->StepFrames(1);
    EXPECT_EQ(tester->ReadText("UITopStatusWindow/TimeText"), "07:05");

    tester->WaitSeconds(2.5);
    EXPECT_EQ(tester->ReadText("UITopStatusWindow/TimeText"), "07:06");
}

// The time source outlives the scene, so a listener left behind would call into destroyed objects
// in the next case. The count only has to rise after launch, as more than one component may
// listen, but it must return exactly to its start.
TEST_F(AppLaunch, TopStatusBarLeavesTheClockWithItsScene) {
    const std::size_t before = TimeManager::Instance().OnTimeChanged.listenerCount();
    Launch();
    tester->StepFrames(1);
    EXPECT_GT(TimeManager::Instance().OnTimeChanged.listenerCount(), before);
    tester.reset();
    EXPECT_EQ(TimeManager::Instance().OnTimeChanged.listenerCount(), before);
}

class ReminderSet : public WindowSwitch {
protected:
    // Week is left unassigned, which a dated reminder allows. Only the day and the text vary, so
    // two results differ just where a test needs it.
    static std::shared_ptr<NotionData> Dated(int day, const char* text) {
        auto data = std::make_shared<NotionData>();
        data->NotionMode = NotionType::SelectDay;
        data->Year = 2026;
        data->Month = 3;
        data->Day = day;
        data->Hour = 9;
        data->MentionContent = std::string(text);
        return data;
    }
    // The list exists but is empty: the reminder is refused because no day is ticked, not because
    // the list is null.
    static std::shared_ptr<NotionData> WeeklyWithoutDay() {
        auto data = std::make_shared<NotionData>();
        data->NotionMode = NotionType::PerDay;
        data->Week = std::make_shared<nrbf::List<WeekType>>();
        return data;
    }
    // Compares pointers, not contents, so it answers whether this very object is in the set. An
    // equal copy would not count.
    bool Holds(const std::shared_ptr<NotionData>& data) {
        auto& all = *Manager().GetNotionGroupData()->AllData;
        for (std::size_t i = 0; i < static_cast<std::size_t>(all.Count()); ++i)
            if (all[i] == data) return true;
        return false;
    }
};

// The manager hands out the list window's own set and not a copy, so changes made through either
// one show up in both.
TEST_F(ReminderSet, IsTheListWindowsSet) {
    ASSERT_NE(Manager().GetNotionGroupData(), nullptr);
    EXPECT_EQ(Manager().GetNotionGroupData(), Manager().UINotionWindow->NotionGroup);
}

TEST_F(ReminderSet, AddEntersAReminderAndRefusesAWeeklyOneWithoutDay) {
    const auto dated = Dated(10, "浇花");
    EXPECT_TRUE(Manager().AddNotionData(dated));
    EXPECT_TRUE(Holds(dated));

    const auto weekly = WeeklyWithoutDay();
    EXPECT_FALSE(Manager().AddNotionData(weekly));
    EXPECT_FALSE(Holds(weekly));
    // The set starts empty thanks to the fresh data folder, so a count of 1 means the refused
    // reminder left nothing behind.
    EXPECT_EQ(Manager().GetNotionGroupData()->AllData->Count(), 1);
}

TEST_F(ReminderSet, UpdateEntersTheNewVersionBeforeTheOldLeaves) {
    const auto old = Dated(10, "浇花");
    ASSERT_TRUE(Manager().AddNotionData(old));

    // The replacement has no day and is refused. Because the old reminder leaves only after the
    // new one has entered, a failed update loses nothing.
    EXPECT_FALSE(Manager().UpdateNotionData(old, WeeklyWithoutDay()));
    EXPECT_TRUE(Holds(old));

    const auto changed = Dated(11, "浇花和喂猫");
    EXPECT_TRUE(Manager().UpdateNotionData(old, changed));
    EXPECT_FALSE(Holds(old));
    EXPECT_TRUE(Holds(changed));
}

// A later launch with the letter read, once the splash ad has ended.
class HomeWindow : public AppLaunch {
protected:
    // The date and time are fixed so that the screenshot shows the same clock on each run.
    // ShowMain is called directly, in place of a splash ad coming to its end.
    void SetUp() override {
        RecordEarlierRun(true);
        SceneTesterOptions options;
        options.now = date::local_days{date::year{2026} / 3 / 9} + 9h + 41min;
        Launch(options);
        Manager().ShowMain();
        tester->StepFrames(2);
    }
};

TEST_F(HomeWindow, LetterButtonOpensTheLetter) {
    ASSERT_TRUE(Hidden("UITipWindow/LetterTipWindow"));
    tester->Tap("UIMobileHome/BtnLetter");
    EXPECT_TRUE(Shown("UITipWindow/LetterTipWindow"));
}

// A hidden window keeps its buttons in the scene. The tap on the same button as above has no
// effect because the hidden group takes no input.
TEST_F(HomeWindow, HiddenHomeTakesNoTaps) {
    Manager().BackToSetting();
    tester->Tap("UIMobileHome/BtnLetter");
    EXPECT_TRUE(Hidden("UITipWindow/LetterTipWindow"));
}

TEST_F(HomeWindow, Screenshot) {
    const std::filesystem::path file = std::filesystem::path(TOBRIN_BINARY_DIR) / "artefacts" / "home-window.png";
    // SaveScreenshot fails when the folder is missing, as the last check of this test shows, so
    // the folder is created first.
    std::filesystem::create_directories(file.parent_path());
    tester->SaveScreenshot(file);

    // The cover is gone: above the character stands the white design card on the paper background.
    const engine::Texture2D shot = tester->Screenshot();
    ASSERT_EQ(shot.width(), 720);
    ASSERT_EQ(shot.height(), 1560);
    // Samples a point at x 360, y 312 inside the card, and one 8 pixels from the edge for the
    // background. If the cover were still there, these colours would not be found.
    const engine::Color32 middle = shot.GetPixel32(shot.width() / 2, shot.height() / 5);
    EXPECT_EQ(middle, engine::Color32::FromColor(Theme::Surface));
    const engine::Color32 margin = shot.GetPixel32(8, shot.height() / 2);
    EXPECT_EQ(margin, engine::Color32::FromColor(Theme::Background));

    const auto bytes = engine::ReadFileBytes(file);
    ASSERT_TRUE(bytes);
    // The 1 x 1 size is only a start; LoadImage replaces it with the size of the picture.
    engine::Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(*bytes));
    // PNG is lossless, so the saved file must match a second screenshot byte for byte. That holds
    // only while no frame is stepped between the two.
    EXPECT_TRUE(std::equal(shot.rawData().begin(), shot.rawData().end(), loaded.rawData().begin()));

    tester->Tap("UIMobileHome/BtnLetter");
    const engine::Texture2D withLetter = tester->Screenshot();
    // Shows that a screenshot reflects the current scene: with the letter open, the picture has to
    // change.
    EXPECT_FALSE(std::equal(shot.rawData().begin(), shot.rawData().end(), withLetter.rawData().begin()));
    tester->SaveScreenshot(file.parent_path() / "home-window-letter.png");

    EXPECT_THROW(tester->SaveScreenshot("/nonexistent-folder/shot.png"), SceneTesterError);
}

}  // namespace
}  // namespace app
