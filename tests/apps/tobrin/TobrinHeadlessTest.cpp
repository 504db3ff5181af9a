#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    static void SetUpTestSuite() {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
    }

    std::filesystem::path Script(const std::string& name, const std::string& text) {
        const std::filesystem::path file = scratch / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    CommandResult Tobrin(std::vector<std::string> args) {
        std::vector<std::string> argv{TOBRIN_EXE, "--data", (scratch / "data").string(), "--config",
                                      (scratch / "config").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return app::testing::Run(argv, scratch.Path());
    }

    CommandResult RunScript(const std::filesystem::path& script, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--script", script.string()};
        args.insert(args.end(), more.begin(), more.end());
        return Tobrin(args);
    }

    TempFolder scratch;
};

TEST_F(TobrinHeadless, DemoButtonChangesTheTextAndTheScreenshotIsWritten) {
    const auto shot = scratch / "pressed.png";
    const auto script = Script("press.txt",
                               "# the demo window\n"
                               "expect-text DemoWindow/HelloText 你好，Tobrin！\n"
                               "tap DemoWindow/BtnHello\n"
                               "expect-text DemoWindow/HelloText 已点击\n"
                               "screenshot " +
                                   shot.string() + "\n");

    const CommandResult result = RunScript(script);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    engine::Texture2D image(1, 1);
    ASSERT_TRUE(image.LoadImage(ReadBytes(shot)));
    EXPECT_EQ(image.width(), 720);
    EXPECT_EQ(image.height(), 1560);
}

TEST_F(TobrinHeadless, SameScriptGivesByteIdenticalScreenshots) {
    const auto shotText = [this](const std::string& name, bool press) {
        return "wait 1.5\n" + std::string(press ? "tap BtnHello\n" : "") + "frames 10\nscreenshot " +
               (scratch / name).string() + "\n";
    };
    for (const auto& [script, name, press] :
         {std::tuple{"one.txt", "one.png", true}, std::tuple{"two.txt", "two.png", true},
          std::tuple{"unpressed.txt", "unpressed.png", false}}) {
        const CommandResult result = RunScript(Script(script, shotText(name, press)));
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    EXPECT_EQ(ReadBytes(scratch / "one.png"), ReadBytes(scratch / "two.png"));
    EXPECT_NE(ReadBytes(scratch / "one.png"), ReadBytes(scratch / "unpressed.png"));
}

TEST_F(TobrinHeadless, ScreenshotOptionWritesTheLastFrame) {
    const CommandResult result =
        Tobrin({"--headless", "--frames", "3", "--screenshot", (scratch / "last.png").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    engine::Texture2D image(1, 1);
    EXPECT_TRUE(image.LoadImage(ReadBytes(scratch / "last.png")));
}

struct WallClockCase {
    const char* zone;
    const char* start;
    const char* startLine;
    const char* endLine;
};

class TobrinWallClock : public TobrinHeadless, public ::testing::WithParamInterface<WallClockCase> {};

TEST_P(TobrinWallClock, NowAndZoneSetTheSceneClockAndEachFrameIsAThirtiethOfASecond) {
    const WallClockCase& c = GetParam();
    const CommandResult result =
        RunScript(Script("clock.txt", "frames 60\nwait 1\n"), {"--now", c.start, "--tz", c.zone});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.startLine));
    EXPECT_THAT(result.err, HasSubstr(c.endLine));
}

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

struct BadScriptCase {
    const char* name;
    const char* script;
    const char* message;  // after the script's path
};

class TobrinBadScript : public TobrinHeadless, public ::testing::WithParamInterface<BadScriptCase> {};

TEST_P(TobrinBadScript, ExitsWithTheFailingLine) {
    const auto script = Script("bad.txt", GetParam().script);
    const CommandResult result = RunScript(script);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr(script.string() + GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TobrinBadScript,
    ::testing::Values(
        BadScriptCase{"NoSuchWidget", "frames 1\ntap DemoWindow/BtnNope\n",
                      ":2: no object at path 'DemoWindow/BtnNope'"},
        BadScriptCase{"UnknownCommand", "tap BtnHello\n\nclick BtnHello\n", ":3: unknown command 'click'"},
        BadScriptCase{"BadNumber", "frames many\n",
                      ":1: 'frames' needs a whole number from 0 to 108000, got 'many'"},
        BadScriptCase{"TextDiffers", "expect-text HelloText 已点击\n",
                      ":1: expected text '已点击' at 'HelloText', found '你好，Tobrin！'"},
        BadScriptCase{"LaterLinesDoNotRun", "tap Nowhere\nquit\n", ":1: no object at path 'Nowhere'"}),
    [](const ::testing::TestParamInfo<BadScriptCase>& info) { return std::string(info.param.name); });

TEST_F(TobrinHeadless, MissingScriptFileFailsNamingIt) {
    const CommandResult result = RunScript(scratch / "absent.txt");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr("absent.txt"));
}

TEST_F(TobrinHeadless, BadClockOptionsFailClearly) {
    const auto script = Script("ok.txt", "frames 1\n");

    const CommandResult badNow = RunScript(script, {"--now", "2025-02-30T10:00:00"});
    EXPECT_EQ(badNow.exitCode, 2);
    EXPECT_THAT(badNow.err, HasSubstr("--now must read YYYY-MM-DDTHH:MM:SS, got '2025-02-30T10:00:00'"));

    const CommandResult badZone = RunScript(script, {"--tz", "Mars/Olympus"});
    EXPECT_EQ(badZone.exitCode, 2);
    EXPECT_THAT(badZone.err, HasSubstr("unknown time zone 'Mars/Olympus'"));
}

}  // namespace
}  // namespace app
