/*
 * Drives the character's profile sheet in the app's whole scene by taps and typing, and compares
 * the rows shown, the record in memory and the record file. InitCharaArchiveData gives a record
 * its profile, its own or the default from the content folder, and builds the rows. Typed text
 * lives in the rows until Completed stores and saves it; BtnBack drops it. Preferences, singletons
 * and folders must be ready before the scene is built, which is why SetUp has a fixed order. The
 * tests at the end load profile files without any scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../storage/TempFolder.h"
#include "app/character/CharaArchiveConfig.h"
#include "app/character/Live2dController.h"
#include "app/character/Live2dSyncData.h"
#include "app/character_editor/UI_ArchiveItem.h"
#include "app/character_editor/UI_CharaArchiveWindow.h"
#include "app/character_editor/UI_Character.h"
#include "app/reminders/TimeManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/scene/Theme.h"
#include "app/shell/UIManager.h"
#include "app/shell/tips/UI_TipItem.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "app/shell/user/PlayerData.h"
#include "app/storage/PreferenceKeys.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

using Line = std::pair<std::string, std::string>;

// A missing profile or a missing list counts as no lines, so callers need no null checks.
std::vector<Line> LinesOf(const std::shared_ptr<CharaArchiveData>& data) {
    std::vector<Line> lines;
    if (!data || !data->DataGroup) return lines;
    for (const auto& item : *data->DataGroup) lines.emplace_back(item->TitleName.Value(), item->Content.Value());
    return lines;
}

// The reverse of LinesOf. No lines give an empty list, not a null one, which is the case the
// empty-profile tests need.
std::shared_ptr<CharaArchiveData> ProfileOf(const std::vector<Line>& lines) {
    auto data = std::make_shared<CharaArchiveData>();
    data->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<CharaArchiveItem>>>();
    for (const auto& [title, content] : lines) {
        auto item = std::make_shared<CharaArchiveItem>();
        item->TitleName = title;
        item->Content = content;
        data->DataGroup->Add(std::move(item));
    }
    return data;
}

std::filesystem::path ShippedProfile() {
    return std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets" / CharaArchiveConfig::FileName;
}

// The app's scene of a later launch (no splash ad, so no launch cover) with the character
// started on a new record.
class CharaArchiveWindowTest : public ::testing::Test {
protected:
    // The scene keeps pointers to both fakes, so they are declared before the tester and outlive
    // it.
    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    testing::TempFolder dataFolder;
    // The app's content folder; empty takes the source tree's.
    std::filesystem::path assetsFolder;
    std::unique_ptr<SceneTester> tester;

    void SetUp() override {
        engine::Application::SetPersistentDataPath(dataFolder.Path().string());
        // These singletons last for the whole test run, so values left by an earlier test are
        // overwritten before the scene is built.
        PlayerData::Instance().IsFirstOpen = 0;
        PlayerData::Instance().OwnerName.reset();
        TimeManager::Instance().Minute = -1;
        preferences.SetInt(PreferenceKeys::FirstOpen, 1);
        preferences.SetInt(PreferenceKeys::ReadLetter, 1);
        AppServices services;
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.assetsFolder = assetsFolder;
        // The builder borrows the local services by reference and therefore has to run before
        // SetUp returns.
        tester = std::make_unique<SceneTester>(
            SceneTester::EngineBuilder([&services](engine::Engine& engine) { AppScene::Build(engine, services); }));
        tester->StepFrames(1);
        // The scene's controller, or one made now: either way it has started after a frame.
        Live2dController::Instance();
        tester->StepFrames(1);
        // Tests use L2dData without checking it. A fatal failure in SetUp keeps GoogleTest from
        // running the test body.
        ASSERT_TRUE(Controller().L2dData) << "the controller did not start";
    }

    Live2dController& Controller() { return Live2dController::Instance(); }
    UI_CharaArchiveWindow& Window() { return *UIManager::Instance().UICharaArchiveWindow; }
    std::vector<Line> DefaultLines() { return LinesOf(Window().Config->ArchiveData); }
    std::filesystem::path RecordFile() const { return dataFolder.Path() / "L2dSyncData.data"; }

    // What the rows show, caption and text.
    std::vector<Line> Rows() {
        std::vector<Line> rows;
        for (const auto& item : Window().Items()) rows.emplace_back(item->Title->text(), item->CollectContent());
        return rows;
    }
    // Counts the objects in the scene, not the window's own list, so rows left behind by a rebuild
    // are noticed.
    int RowObjects() { return Window().ArchiveDataRoot->childCount(); }
    // Reads the file again at each call. Without a record it gives a made-up line, so that a
    // missing file differs even from an expected empty profile.
    std::vector<Line> SavedLines() {
        auto saved = Live2dSyncData::LoadSyncData(tester->clock());
        return saved ? LinesOf(saved->ArchiveData) : std::vector<Line>{{"no record file", ""}};
    }
    void Open() {
        UIManager::Instance().ShowCharaArchiveWindow();
        tester->StepFrames(2);
    }
    // The confirm item can show other tips as well, so being visible is not enough: both texts
    // must be those of this window.
    bool ConfirmTipShown() {
        const UI_TipItem& confirm = *UIManager::Instance().UITipWindow->ConfirmItem;
        return confirm.Canvas->alpha >= 1 && confirm.Content->text() == UI_CharaArchiveWindow::CompletedTip &&
               confirm.BtnText->text() == UI_CharaArchiveWindow::CompletedTipButton;
    }
};

TEST_F(CharaArchiveWindowTest, NewRecordShowsTheDefaultProfileAndCompletingSavesItAsItIs) {
    const std::vector<Line> defaults = DefaultLines();
    ASSERT_FALSE(defaults.empty());
    EXPECT_EQ(Rows(), defaults);
    EXPECT_EQ(LinesOf(Controller().L2dData->ArchiveData), defaults);

    Open();
    ASSERT_TRUE(Window().IsShow());
    // The flag is static and may be set already. It is cleared after the sheet has opened, so that
    // only the tap on Completed can set it.
    Live2dSyncData::ArchiveDirty = false;
    tester->Tap("UICharaArchiveWindow/Completed");

    EXPECT_FALSE(Window().IsShow());
    EXPECT_EQ(SavedLines(), defaults);
    EXPECT_TRUE(Live2dSyncData::ArchiveDirty) << "the home screen's profile view must refresh";
    EXPECT_TRUE(ConfirmTipShown());
}

TEST_F(CharaArchiveWindowTest, BackDropsTheEditAndReopeningShowsTheStoredText) {
    const std::vector<Line> defaults = DefaultLines();
    Open();
    // The rows share one object name, and the path leads to the first of them, as the check on
    // Rows()[0] confirms.
    tester->Type("UICharaArchiveWindow/ArchiveItem/InputText", "小托");
    ASSERT_EQ(Rows()[0].second, "小托");

    tester->Tap("UICharaArchiveWindow/BtnBack");
    EXPECT_FALSE(Window().IsShow());
    // Closing empties the texts but leaves the rows and their captions; opening again fills them
    // from the record.
    for (const Line& row : Rows()) EXPECT_EQ(row.second, "") << row.first;
    // Typing alone does not touch the record in memory, so going back has nothing to undo there.
    EXPECT_EQ(LinesOf(Controller().L2dData->ArchiveData), defaults);
    EXPECT_FALSE(ConfirmTipShown());

    Open();
    EXPECT_EQ(Rows(), defaults);
}

TEST_F(CharaArchiveWindowTest, CompletedEditIsSavedShownAgainAndGoneAfterAReset) {
    std::vector<Line> edited = DefaultLines();
    // Only the first text differs, so the comparisons below also show that the other lines are
    // saved unchanged.
    edited[0].second = "小托";
    Open();
    tester->Type("UICharaArchiveWindow/ArchiveItem/InputText", "小托");
    tester->Tap("UICharaArchiveWindow/Completed");
    EXPECT_EQ(SavedLines(), edited);
    Open();
    EXPECT_EQ(Rows(), edited);
    tester->Tap("UICharaArchiveWindow/BtnBack");

    // The rows are rebuilt, not added to, and start from the shipped texts again.
    Controller().ResetL2dData();
    const std::vector<Line> defaults = DefaultLines();
    EXPECT_EQ(Rows(), defaults);
    EXPECT_EQ(RowObjects(), static_cast<int>(defaults.size()));
    // No button is tapped after the reset, so the reset itself must have written the default
    // profile over the edited one.
    EXPECT_EQ(SavedLines(), defaults);
    tester->StepFrames(2);
    // Counted at once and again two frames later, so that neither an old row removed late nor a
    // new one added late is missed.
    EXPECT_EQ(RowObjects(), static_cast<int>(defaults.size()));
    Open();
    EXPECT_EQ(Rows(), defaults);
}

// Opened over any window, the sheet covers the navigation bar: a tap there stays in the sheet.
TEST_F(CharaArchiveWindowTest, SheetKeepsTheNavigationBarFromTaps) {
    // The sheet opens over the current window without taking its place, so CurWindow must be the
    // same before, during and after the tap.
    UI_Base* home = UIManager::Instance().CurWindow.Get();
    Open();
    tester->Tap("UINavigationWindow/BtnChara");
    EXPECT_EQ(UIManager::Instance().CurWindow.Get(), home);
    EXPECT_TRUE(Window().IsShow());
    // Still under the tips: the confirmation shows over the closing sheet.
    tester->Tap("UICharaArchiveWindow/Completed");
    tester->StepFrames(1);
    EXPECT_TRUE(tester->IsShown("UITipWindow/ConfirmItem"));
    // The tip lies above the sheet and takes its own tap, which closes it.
    tester->Tap("UITipWindow/ConfirmItem/BtnClick");
    EXPECT_FALSE(tester->IsShown("UITipWindow/ConfirmItem"));
}

// A content folder of its own, holding only a profile: the window takes its lines from there.
class CharaArchiveContentFolderTest : public CharaArchiveWindowTest {
protected:
    testing::TempFolder content;

    // The file and assetsFolder must be in place before the base class builds the scene, which
    // reads the default profile.
    void SetUp() override {
        // Opening a file for writing does not create its folder.
        std::filesystem::create_directories(content.Path() / "character");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the scene looks for it.
        std::ofstream(content.Path() / CharaArchiveConfig::FileName)
            << R"({"DataGroup": [{"TitleName": "名字", "Content": "阿布"}, {"TitleName": "爱好", "Content": "唱歌"}]})";
        assetsFolder = content.Path();
        CharaArchiveWindowTest::SetUp();
    }
};

TEST_F(CharaArchiveContentFolderTest, DefaultProfileComesFromTheAppsContentFolder) {
    const std::vector<Line> expected{{"名字", "阿布"}, {"爱好", "唱歌"}};
    EXPECT_EQ(DefaultLines(), expected);
    EXPECT_EQ(Rows(), expected);
}

TEST_F(CharaArchiveWindowTest, OpensFromTheCharacterWindowAndBackLeavesItCurrent) {
    // The character window has to be current first, as its button is what opens the sheet here.
    UIManager::Instance().BackToChara();
    tester->StepFrames(1);
    tester->Tap("UICharacter/BtnArchive");
    tester->StepFrames(1);
    EXPECT_TRUE(Window().IsShow());
    EXPECT_TRUE(tester->IsShown("UICharaArchiveWindow/ArchiveItem"));
    tester->Tap("UICharaArchiveWindow/BtnBack");
    EXPECT_FALSE(Window().IsShow());
    // The sheet is not counted as the current window, so going back needs no switch of windows.
    EXPECT_EQ(UIManager::Instance().CurWindow.Get(), static_cast<UI_Base*>(UIManager::Instance().UICharacter.Get()));
}

struct EmptyCase {
    const char* name;
    // Whose profile has no lines: the record's own, or the default one for a record without.
    bool recordsOwn;
};

class CharaArchiveEmptyTest : public CharaArchiveWindowTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(CharaArchiveEmptyTest, NoLinesGiveAnEmptyWindowThatStillSavesAndTells) {
    if (GetParam().recordsOwn) {
        // An empty profile is still a profile: the default lines must not take its place.
        Controller().L2dData->ArchiveData = Window().InitCharaArchiveData(ProfileOf({}));
    } else {
        auto config = std::make_shared<CharaArchiveConfig>();
        config->ArchiveData = ProfileOf({});
        // Replaced before the call below, which is given no profile and so falls back on the
        // window's Config.
        Window().Config = config;
        Controller().L2dData->ArchiveData = Window().InitCharaArchiveData(nullptr);
    }
    EXPECT_TRUE(Window().Items().empty());
    // SetUp has already built the default rows, so this shows that they are removed even when no
    // new ones follow.
    EXPECT_EQ(RowObjects(), 0);

    Open();
    tester->Tap("UICharaArchiveWindow/Completed");
    EXPECT_FALSE(Window().IsShow());
    EXPECT_TRUE(std::filesystem::exists(RecordFile()));
    // The placeholder in SavedLines makes this fail if the record could not be loaded, so an empty
    // result really comes from the file.
    EXPECT_EQ(SavedLines(), std::vector<Line>{});
    EXPECT_TRUE(ConfirmTipShown());
}

INSTANTIATE_TEST_SUITE_P(Profiles, CharaArchiveEmptyTest,
                         ::testing::Values(EmptyCase{"RecordsOwn", true}, EmptyCase{"Default", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharaArchiveWindowTest, RecordWithItsOwnProfileKeepsItAndShowsItsLines) {
    const std::vector<Line> own{{"名字", "阿布"}, {"口头禅", "嗯哼"}};
    auto profile = ProfileOf(own);
    // Pointers are compared: a profile passed in comes back as the same object, not as a copy or
    // the default. The rows change at once, without the sheet being opened.
    EXPECT_EQ(Window().InitCharaArchiveData(profile), profile);
    EXPECT_EQ(Rows(), own);
    EXPECT_EQ(RowObjects(), 2);
}

// Screenshots are artefacts of the test run, kept in the build tree for a look.
TEST_F(CharaArchiveWindowTest, SheetLooksLikeTheAppsOtherSheets) {
    Open();
    // Lies in the build tree, not in a temporary folder, so the picture is still there after the
    // run.
    const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "screenshots" / "character_editor";
    std::filesystem::create_directories(folder);
    tester->SaveScreenshot(folder / "profile.png");
    const engine::Texture2D shot = tester->Screenshot();
    // Screen points count y from the bottom while pixel rows count from the top: a point with y =
    // 20 in a picture 1560 high is in row 1539.
    const auto at = [&shot](engine::Vector2 point) {
        return shot.GetPixel(static_cast<int>(point.x), shot.height() - 1 - static_cast<int>(point.y));
    };
    // A tolerance of 0.04 is about 10 steps of 255 in each channel, room for rounding and
    // blending. Alpha is left out.
    const auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
    };
    const engine::Vector2 done = tester->ScreenCentre("UICharaArchiveWindow/Completed");
    // Taken beside the centre to meet the button's face and not the letters of its caption.
    EXPECT_TRUE(near(at(done + engine::Vector2{-50, 20}), Theme::Accent));
    const engine::Vector2 row = tester->ScreenCentre("UICharaArchiveWindow/ArchiveItem");
    EXPECT_TRUE(near(at(row + engine::Vector2{0, 60}), Theme::SurfaceMuted)) << "a row's card behind its caption";
    // Above the sheet the windows below are dimmed.
    const engine::Color top = at(engine::Vector2{10, static_cast<float>(shot.height() - 20)});
    // The sum of the channels serves as brightness; it must be below 60 percent of the plain
    // background's.
    EXPECT_LT(top.r + top.g + top.b, (Theme::Background.r + Theme::Background.g + Theme::Background.b) * 0.6f);
    EXPECT_EQ(tester->ReadText("UICharaArchiveWindow/Completed"), "完成");
}

struct ConfigCase {
    const char* name;
    const char* text;  // nullptr: no file
};

class CharaArchiveConfigTest : public ::testing::TestWithParam<ConfigCase> {
protected:
    testing::TempFolder folder;
    engine::LogCapture log;
};

// Every way of failing has the same result: a profile that can be used without null checks and has
// no lines, and one error line that names the file.
TEST_P(CharaArchiveConfigTest, UnreadableProfileIsLoggedAndHasNoLines) {
    const std::filesystem::path file = folder.Path() / "profile.json";
    // Without a text no file is made, which is the Missing case.
    if (GetParam().text) std::ofstream(file) << GetParam().text;
    const CharaArchiveConfig config = CharaArchiveConfig::Load(file);
    ASSERT_TRUE(config.ArchiveData && config.ArchiveData->DataGroup);
    EXPECT_EQ(config.ArchiveData->DataGroup->Count(), 0);
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find(file.string()), std::string::npos) << log.ErrorLines()[0];
}

// The first two cases give no JSON at all. The other four are well-formed JSON of the wrong shape,
// from the root down to a text that is a number, so parsing alone would not find them.
INSTANTIATE_TEST_SUITE_P(
    Files, CharaArchiveConfigTest,
    ::testing::Values(ConfigCase{"Missing", nullptr}, ConfigCase{"NotJson", "{\"DataGroup\": ["},
                      ConfigCase{"NotAnObject", "[1, 2]"}, ConfigCase{"NoLines", "{\"Lines\": []}"},
                      ConfigCase{"LineWithoutText", "{\"DataGroup\": [{\"TitleName\": \"名字\"}]}"},
                      ConfigCase{"TextNotAString", "{\"DataGroup\": [{\"TitleName\": \"名字\", \"Content\": 3}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads the real asset from the source tree, so an edit that breaks the file or leaves a caption
// or text empty fails here.
TEST(CharaArchiveShippedProfile, CaptionsEveryLineWithAStartingText) {
    engine::LogCapture log;
    const CharaArchiveConfig config = CharaArchiveConfig::Load(ShippedProfile());
    EXPECT_TRUE(log.ErrorLines().empty());
    const std::vector<Line> lines = LinesOf(config.ArchiveData);
    ASSERT_GE(lines.size(), 4u);
    // The first line has to be the name.
    EXPECT_EQ(lines.front().first, "名字");
    for (const auto& [title, content] : lines) {
        EXPECT_FALSE(title.empty());
        EXPECT_FALSE(content.empty()) << title;
    }
}

}  // namespace
}  // namespace app
