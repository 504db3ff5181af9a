/*
 * Runs the app's executable headless on small text scripts that tap, type, wait and check widgets,
 * and judges each run by its exit code, its output and the files it leaves. A failed script line
 * ends the run with a nonzero code and the script's path and line on stderr, so checks of the
 * interface live in the scripts, while the C++ side looks at screenshots, stored preferences and
 * log lines. Each test has its own scratch folder for data and settings: runs within one test see
 * what earlier runs stored, and separate tests do not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../app/storage/TempFolder.h"
#include "../tobrin-records/Command.h"
#include "engine/media/Texture2D.h"

namespace app {
namespace {

using app::testing::CommandResult;
using app::testing::ReadBytes;
using app::testing::TempFolder;
using ::testing::HasSubstr;

// The real binary, headless, with no display to reach and its folders in a scratch folder.
class TobrinHeadless : public ::testing::Test {
protected:
    // Runs once before the first test of a suite, also for the suites derived from this class. The
    // variables are removed from the test process itself, so that a program started from it does
    // not inherit them and cannot come to depend on the desktop of whoever runs the tests.
    static void SetUpTestSuite() {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
    }

    std::filesystem::path Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = scratch / name;
        // The stream is a temporary that is closed at the end of this statement, so the script is
        // complete on disk before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Every run of one test gets the same two folders, which is what makes a second call a later
    // launch of the same installation.
    CommandResult Tobrin(std::vector<std::string> args) {
        std::vector<std::string> argv{TOBRIN_EXE, "--data", (scratch / "data").string(), "--config",
                                      (scratch / "config").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return app::testing::Run(argv, scratch.Path());
    }

    // The extra arguments go after the script, for options such as --now and --tz.
    CommandResult RunScript(const std::filesystem::path& script, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--script", script.string()};
        args.insert(args.end(), more.begin(), more.end());
        return Tobrin(args);
    }

    TempFolder scratch;
};

// A fresh install: the first-run window over home; confirming without a name is refused.
const std::string FirstRunScript =
    "expect-text UIMobileHome/Title 首页\n"
    "wait 8\n"
    "tap UILoginWindow/BtnCompleted\n"
    "expect-text UITipWindow/ConfirmItem/Content 称呼不能为空哦\n";

TEST_F(TobrinHeadless, FirstRunRefusesAnEmptyNameAndTheScreenshotIsWritten) {
    const auto shot = scratch / "refused.png";
    const auto script = Script("first-run.txt", FirstRunScript + "screenshot " + shot.string() + "\n");

    const CommandResult result = RunScript(script);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The 1 by 1 size is only a start; LoadImage replaces it with the size of the picture, as the
    // checks below require.
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(ReadBytes(shot)));
    EXPECT_EQ(image.width(), 720);
    EXPECT_EQ(image.height(), 1560);
}

// Screenshots of the launches stay in the build tree for people to look at.
std::filesystem::path Artefact(const std::string& name) {
    const auto folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "artefacts" / "launch";
    // Does nothing when the folder is already there, so it can be called for each picture. A later
    // run overwrites pictures of the same name.
    std::filesystem::create_directories(folder);
    return folder / name;
}

// The first launch: name typed, privacy agreed, the letter after the first-run window, the name
// stored and shown wherever an owner-name widget stands.
std::string FirstLaunchScript(const std::filesystem::path& shot) {
    // The order matters: the name is typed before BtnCompleted is tapped, since an empty name is
    // refused, and the privacy items are dealt with in between. "frames 1" lets the scene advance
    // one frame between taps. "wait" counts seconds, so at thirty frames a second "wait 8" is 240
    // frames.
    return "expect-shown UILoginWindow\n"
           "wait 8\n"
           "type UILoginWindow/NameInput 小明\n"
           "tap UILoginWindow/CheckToggle\n"
           "tap UITipWindow/UserFirstPrivacyItem/BtnClick\n"
           "frames 1\n"
           "tap UITipWindow/Sevices/BtnService\n"
           "tap UITipWindow/Privacy/BtnPrivacy\n"
           "frames 1\n"
           "tap UILoginWindow/BtnCompleted\n"
           "wait 6\n"
           "expect-hidden UILoginWindow\n"
           "expect-shown UITipWindow/LetterTipWindow\n"
           "expect-text UISettingWindow/UserName/NameText 小明\n"
           "screenshot " + shot.string() + "\n";
}

// A later launch: the splash ad over the cover, then home with the still unread letter.
std::string LaterLaunchScript(const std::filesystem::path& splash, const std::filesystem::path& home) {
    // The splash is checked and photographed after 3 frames. "wait 3.5" then adds 105 frames, by
    // which time it must be gone. The login window must stay hidden because the first launch has
    // stored the name.
    return "frames 3\n"
           "expect-shown UISplashAd\n"
           "expect-hidden UILoginWindow\n"
           "screenshot " + splash.string() + "\n"
           "wait 3.5\n"
           "expect-hidden UISplashAd\n"
           "expect-shown UIMobileHome\n"
           "expect-shown UINavigationWindow\n"
           "expect-shown UITipWindow/LetterTipWindow\n"
           "expect-text UISettingWindow/UserName/NameText 小明\n"
           "screenshot " + home.string() + "\n";
}

TEST_F(TobrinHeadless, FirstLaunchRecordsTheNameAndALaterLaunchShowsTheSplashThenHome) {
    const CommandResult first = RunScript(Script("first.txt", FirstLaunchScript(Artefact("first-launch.png"))));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::ifstream stored(scratch / "config" / "preferences.json");
    // parse throws if the file is missing or is not JSON, which fails the test.
    const auto preferences = nlohmann::json::parse(stored);
    // The defaults differ from the expected values, so a missing key shows up as a failed
    // comparison and not as an exception.
    EXPECT_EQ(preferences.value("FirstOpen", 0), 1);
    EXPECT_EQ(preferences.value("OwnerName", ""), "小明");

    // Depends on the first run: it uses the same settings folder, where the name is now stored.
    const CommandResult later = RunScript(
        Script("later.txt", LaterLaunchScript(Artefact("later-launch-splash.png"), Artefact("later-launch-home.png"))));
    ASSERT_EQ(later.exitCode, 0) << later.err;
    // Both streams are searched, so it does not matter which one the line is written to.
    EXPECT_THAT(later.err + later.out, HasSubstr("OnAdClose"));
}

TEST_F(TobrinHeadless, DataFolderIsTheOneGiven) {
    // A damaged reminder file is moved aside when the reminder window starts: proof that
    // the scene reads the folder of --data.
    std::filesystem::create_directories(scratch / "data");
    std::ofstream(scratch / "data" / "notionData.data", std::ios::binary) << "not a record";

    const CommandResult result = RunScript(Script("start.txt", "frames 2\n"));

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "data" / "notionData.data"));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "data"))
        keptAside |= entry.path().filename().string().starts_with("notionData.data.corrupt-");
    EXPECT_TRUE(keptAside);
}

TEST_F(TobrinHeadless, SameScriptGivesByteIdenticalScreenshots) {
    // The std::string around the conditional is needed because two plain character pointers cannot
    // be joined with +.
    const auto shotText = [this](const std::string& name, bool press) {
        return "wait 8\n" + std::string(press ? "tap UILoginWindow/BtnCompleted\n" : "") + "frames 10\nscreenshot " +
               (scratch / name).string() + "\n";
    };
    // The three runs share their folders. That does not disturb the comparison: BtnCompleted is
    // tapped without a name and refused, so the first-run window is there again for the next run.
    for (const auto& [script, name, press] :
         {std::tuple{"one.txt", "one.png", true}, std::tuple{"two.txt", "two.png", true},
          std::tuple{"unpressed.txt", "unpressed.png", false}}) {
        const CommandResult result = RunScript(Script(script, shotText(name, press)));
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    EXPECT_EQ(ReadBytes(scratch / "one.png"), ReadBytes(scratch / "two.png"));
    // Guards the check above: if the pictures did not depend on what the script does, blank images
    // would pass as identical.
    EXPECT_NE(ReadBytes(scratch / "one.png"), ReadBytes(scratch / "unpressed.png"));
}

TEST_F(TobrinHeadless, ScreenshotOptionWritesTheLastFrame) {
    // Here no script is given, so --frames sets the length of the run.
    const CommandResult result =
        Tobrin({"--headless", "--frames", "3", "--screenshot", (scratch / "last.png").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    engine::Texture2D image(1, 1);
    EXPECT_TRUE(image.LoadImage(ReadBytes(scratch / "last.png")));
}

// zone and start are passed as --tz and --now; the two lines are texts that stderr must contain.
struct WallClockCase {
    const char* zone;
    const char* start;
    const char* startLine;
    const char* endLine;
};

// Adds the parameter through WithParamInterface because TobrinHeadless already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class TobrinWallClock : public TobrinHeadless, public ::testing::WithParamInterface<WallClockCase> {};

TEST_P(TobrinWallClock, NowAndZoneSetTheSceneClockAndEachFrameIsAThirtiethOfASecond) {
    const WallClockCase& c = GetParam();
    // 60 frames and one second of 30 frames make 90 frames, which is 3 seconds on the scene's
    // clock. That is why each end line names frame 90 and a time 3 seconds after the start.
    const CommandResult result =
        RunScript(Script("clock.txt", "frames 60\nwait 1\n"), {"--now", c.start, "--tz", c.zone});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.startLine));
    EXPECT_THAT(result.err, HasSubstr(c.endLine));
}

// The New York row crosses midnight and the new year: 23:59:58 plus 3 seconds is 00:00:01 on 1
// January, while UTC, five hours ahead, is in 2026 from the start. The last row starts on a leap
// day.
INSTANTIATE_TEST_SUITE_P(
    Zones, TobrinWallClock,
    ::testing::Values(
        WallClockCase{"Asia/Shanghai", "2025-03-01T09:30:00",
                      "Headless run starts at frame 0: wall clock 2025-03-01T09:30:00 in Asia/Shanghai "
                      "(2025-03-01T01:30:00Z)",
                      "Headless run ends at frame 90: wall clock 2025-03-01T09:30:03 in Asia/Shanghai "
                      "(2025-03-01T01:30:03Z)"},
        WallClockCase{"America/New_York", "2025-12-31T23:59:58",
                      "Headless run starts at frame 0: wall clock 2025-12-31T23:59:58 in America/New_York "
                      "(2026-01-01T04:59:58Z)",
                      "Headless run ends at frame 90: wall clock 2026-01-01T00:00:01 in America/New_York "
                      "(2026-01-01T05:00:01Z)"},
        WallClockCase{
            "UTC", "2024-02-29T12:00:00",
            "Headless run starts at frame 0: wall clock 2024-02-29T12:00:00 in UTC (2024-02-29T12:00:00Z)",
            "Headless run ends at frame 90: wall clock 2024-02-29T12:00:03 in UTC (2024-02-29T12:00:03Z)"}));

// message begins with a colon and the line number, because the test joins it directly to the
// script's path.
struct BadScriptCase {
    const char* name;
    const char* script;
    const char* message;  // after the script's path
};

class TobrinBadScript : public TobrinHeadless, public ::testing::WithParamInterface<BadScriptCase> {};

TEST_P(TobrinBadScript, ExitsWithTheFailingLine) {
    const auto script = Script("bad.txt", GetParam().script);
    const CommandResult result = RunScript(script);
    // Only requires a failure; the exact code is left open.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr(script.string() + GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TobrinBadScript,
    ::testing::Values(
        BadScriptCase{"NoSuchWidget", "frames 1\ntap UIMobileHome/BtnNope\n",
                      ":2: no object at path 'UIMobileHome/BtnNope'"},
        BadScriptCase{"UnknownCommand", "tap UIMobileHome/BtnLetter\n\nclick UIMobileHome/BtnLetter\n", ":3: unknown command 'click'"},
        BadScriptCase{"BadNumber", "frames many\n",
                      ":1: 'frames' needs a whole number from 0 to 108000, got 'many'"},
        BadScriptCase{"TextDiffers", "expect-text UIMobileHome/Title 设置\n",
                      ":1: expected text '设置' at 'UIMobileHome/Title', found '首页'"},
        BadScriptCase{"LaterLinesDoNotRun", "tap Nowhere\nquit\n", ":1: no object at path 'Nowhere'"}),
    [](const ::testing::TestParamInfo<BadScriptCase>& info) { return std::string(info.param.name); });

TEST_F(TobrinHeadless, MissingScriptFileFailsNamingIt) {
    // The path is passed on without the file being created.
    const CommandResult result = RunScript(scratch / "absent.txt");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr("absent.txt"));
}

TEST_F(TobrinHeadless, BadClockOptionsFailClearly) {
    const auto script = Script("ok.txt", "frames 1\n");

    // The text has the right shape, but February has no 30th day, so the date itself must be
    // checked and not just the pattern. The script is a good one, which leaves the option as the
    // cause.
    const CommandResult badNow = RunScript(script, {"--now", "2025-02-30T10:00:00"});
    EXPECT_EQ(badNow.exitCode, 2);
    EXPECT_THAT(badNow.err, HasSubstr("--now must read YYYY-MM-DDTHH:MM:SS, got '2025-02-30T10:00:00'"));

    const CommandResult badZone = RunScript(script, {"--tz", "Mars/Olympus"});
    EXPECT_EQ(badZone.exitCode, 2);
    EXPECT_THAT(badZone.err, HasSubstr("unknown time zone 'Mars/Olympus'"));
}

}  // namespace
}  // namespace app
