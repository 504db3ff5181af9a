/*
 * Runs short text scripts against the shared test scene and checks both their effects and their
 * failure messages. A run gives back nothing on success, or one string made of the script name,
 * the line number and the reason. Passing scripts are confirmed through the tester that the runner
 * drives, by reading labels, fields, files or the frame count. The failing scripts are a table of
 * parameters fed to a single test body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TestScene.h"
#include "app/scene/SceneTester.h"
#include "app/scene/ScriptRunner.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class ScriptRunnerFixture : public ::testing::Test {
protected:
    // The script text is passed in directly, and check.txt is just the name that failure messages
    // begin with.
    std::optional<std::string> Run(const std::string& script) { return runner.Run(script, "check.txt"); }

    // Frames stepped by script, measured from a first settled frame.
    long FramesStepped(const std::string& script) {
        tester.StepFrames(1);
        const long before = engine::Time::frameCount();
        // A failing script is reported here, so a wrong frame count is not the only clue.
        EXPECT_EQ(Run(script), std::nullopt);
        return engine::Time::frameCount() - before;
    }

    SceneTester tester{scenetest::TestScene::Build};
    // Members are built in declaration order, so tester must stay declared above the runner that
    // takes it.
    ScriptRunner runner{tester};
};

TEST_F(ScriptRunnerFixture, TapAndExpectTextPass) {
    // The expected text is the rest of the line, so the space inside the last one belongs to it
    // and does not start another argument.
    EXPECT_EQ(Run("expect-text Label 等待\n"
                  "tap Form/BtnOk\n"
                  "expect-text Label 好 的\n"),
              std::nullopt);
    EXPECT_EQ(tester.ReadText("Label"), "好 的");
}

TEST_F(ScriptRunnerFixture, VisibilityChecksPass) {
    // Being shown is separate from taking input: LockedInput cannot be used but still counts as
    // shown. FadedLabel is active yet hidden by its group's zero alpha, and BtnHidden is hidden
    // because its parent is inactive.
    EXPECT_EQ(Run("expect-shown Form/BtnOk\n"
                  "expect-shown Locked/LockedInput\n"
                  "expect-hidden Faded/FadedLabel\n"
                  "expect-hidden Hidden/BtnHidden\n"),
              std::nullopt);
}

TEST_F(ScriptRunnerFixture, TypeTakesTheRestOfTheLine) {
    // Spaces before and after the text are dropped, while the double space inside it is kept.
    EXPECT_EQ(Run("type NameInput   小明  和 小红  \n"), std::nullopt);
    EXPECT_EQ(tester.Find("NameInput").GetComponent<engine::InputField>()->text(), "小明  和 小红");
}

TEST_F(ScriptRunnerFixture, FramesAndWaitStepTheClock) {
    EXPECT_EQ(FramesStepped("frames 7"), 7);
    EXPECT_EQ(FramesStepped("frames 0"), 0);
    EXPECT_EQ(FramesStepped("wait 1"), 30);
    EXPECT_EQ(FramesStepped("wait 0.1"), 3);
    // Half a second is 15 frames at 30 a second, and the two further frames make 17, so counts add
    // up across lines.
    EXPECT_EQ(FramesStepped("wait 0.5\nframes 2"), 17);
}

TEST_F(ScriptRunnerFixture, ScreenshotWritesThePng) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "script-runner-shot.png";
    // A picture left by an earlier run would otherwise satisfy the size check below.
    std::filesystem::remove(file);
    EXPECT_EQ(Run("frames 1\nscreenshot " + file.string()), std::nullopt);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

TEST_F(ScriptRunnerFixture, QuitEndsTheScriptBeforeLaterLines) {
    // The last line is not a command, so success shows that lines after quit are not even checked,
    // and the unchanged label shows that the tap did not run.
    EXPECT_EQ(Run("quit\ntap BtnOk\nnonsense"), std::nullopt);
    EXPECT_EQ(tester.ReadText("Label"), scenetest::TestScene::LabelStart);
}

TEST_F(ScriptRunnerFixture, CommentsAndBlankLinesAreSkippedButCounted) {
    // The lines are a comment, an empty line, one of spaces, an indented comment ending in a
    // carriage return, and then the tap, which makes the failing line number 5.
    const auto failure = Run("# a check\n\n   \n\t# indented comment\r\ntap Nowhere\n");
    ASSERT_TRUE(failure);
    EXPECT_THAT(*failure, StartsWith("check.txt:5: "));
}

struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there, with no spaces.
    const char* name;
    const char* script;
    const char* message;  // the whole failure text
};

// Joins the fixture's Run helper with GoogleTest's parameter access, so each table row gets its
// own fresh scene and runner.
class ScriptRunnerFailure : public ScriptRunnerFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptRunnerFailure, NamesTheLineThatFailed) {
    // Comparing whole optionals also fails when the script passes by mistake, since an empty
    // result never equals a message.
    EXPECT_EQ(Run(GetParam().script), std::optional<std::string>(GetParam().message));
}

// The rows cover missing or unusable objects, missing and surplus arguments, unknown commands,
// numbers out of range and expectations not met. The two upper limits agree: 3600 seconds at 30
// frames a second is 108000 frames, so 108001 is the first count refused. Numbers must use the
// whole word, which is why 1s and 2.5 frames fail. Messages are compared in full, so rewording one
// in the runner means changing its row here.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRunnerFailure,
    ::testing::Values(
        FailureCase{"MissingWidgetOnLineTwo", "frames 1\ntap Form/BtnNone",
                    "check.txt:2: no object at path 'Form/BtnNone'"},
        FailureCase{"TypeIntoMissingWidget", "type Nobody hello", "check.txt:1: no object at path 'Nobody'"},
        FailureCase{"ExpectTextOfMissingWidget", "expect-text Ghost 好",
                    "check.txt:1: no object at path 'Ghost'"},
        FailureCase{"TapWithoutPath", "tap", "check.txt:1: 'tap' needs a PATH"},
        FailureCase{"TypeWithoutPath", "type", "check.txt:1: 'type' needs a PATH and a TEXT"},
        FailureCase{"TapWithExtraWord", "tap BtnOk twice",
                    "check.txt:1: 'tap' takes no more than that, got 'twice'"},
        FailureCase{"TypeIntoAText", "type Label hello", "check.txt:1: no input field at path 'Label'"},
        FailureCase{"TapInactiveWidget", "tap Hidden/BtnHidden",
                    "check.txt:1: object at path 'Hidden/BtnHidden' is inactive"},
        FailureCase{"ExpectTextCountsBlankLines", "\n\nexpect-text Label 好 的",
                    "check.txt:3: expected text '好 的' at 'Label', found '等待'"},
        FailureCase{"ExpectTextAfterTap", "tap BtnOk\nexpect-text Label 等待",
                    "check.txt:2: expected text '等待' at 'Label', found '好 的'"},
        FailureCase{"UnknownCommand", "jump BtnOk", "check.txt:1: unknown command 'jump'"},
        FailureCase{"CommandsAreCaseSensitive", "Tap BtnOk", "check.txt:1: unknown command 'Tap'"},
        FailureCase{"FramesWithoutNumber", "frames", "check.txt:1: 'frames' needs a number of frames"},
        FailureCase{"FramesNotANumber", "frames ten",
                    "check.txt:1: 'frames' needs a whole number from 0 to 108000, got 'ten'"},
        FailureCase{"FramesNegative", "frames -1",
                    "check.txt:1: 'frames' needs a whole number from 0 to 108000, got '-1'"},
        FailureCase{"FramesFraction", "frames 2.5",
                    "check.txt:1: 'frames' needs a whole number from 0 to 108000, got '2.5'"},
        FailureCase{"FramesTooMany", "frames 108001",
                    "check.txt:1: 'frames' needs a whole number from 0 to 108000, got '108001'"},
        FailureCase{"WaitNotANumber", "wait soon",
                    "check.txt:1: 'wait' needs seconds from 0 to 3600, got 'soon'"},
        FailureCase{"WaitNegative", "wait -0.5",
                    "check.txt:1: 'wait' needs seconds from 0 to 3600, got '-0.5'"},
        FailureCase{"WaitInfinite", "wait inf",
                    "check.txt:1: 'wait' needs seconds from 0 to 3600, got 'inf'"},
        FailureCase{"WaitWithUnit", "wait 1s", "check.txt:1: 'wait' needs seconds from 0 to 3600, got '1s'"},
        FailureCase{"ScreenshotWithoutFile", "screenshot", "check.txt:1: 'screenshot' needs a FILE"},
        FailureCase{"ScreenshotUnwritable", "screenshot /nonexistent-folder/a.png",
                    "check.txt:1: cannot write screenshot '/nonexistent-folder/a.png'"},
        FailureCase{"ExpectShownOfAFadedGroup", "expect-shown Faded/FadedLabel",
                    "check.txt:1: expected 'Faded/FadedLabel' to be shown"},
        FailureCase{"ExpectShownOfAnInactiveObject", "expect-shown Hidden/BtnHidden",
                    "check.txt:1: expected 'Hidden/BtnHidden' to be shown"},
        FailureCase{"ExpectHiddenOfAVisibleObject", "expect-hidden BtnOk", "check.txt:1: expected 'BtnOk' to be hidden"},
        FailureCase{"ExpectShownOfMissingWidget", "expect-shown Ghost", "check.txt:1: no object at path 'Ghost'"},
        FailureCase{"QuitWithExtraWord", "quit now",
                    "check.txt:1: 'quit' takes no more than that, got 'now'"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptRunnerFixture, RunFileReadsTheScriptAndNamesIt) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "runner-script.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner reads it.
    std::ofstream(file) << "tap BtnOk\nexpect-text Label 等待\n";
    const auto failure = runner.RunFile(file);
    ASSERT_TRUE(failure);
    // The path as given takes the place of check.txt, followed by the line number as before.
    EXPECT_EQ(*failure, file.string() + ":2: expected text '等待' at 'Label', found '好 的'");
    std::filesystem::remove(file);
}

TEST_F(ScriptRunnerFixture, MissingScriptFileIsAFailure) {
    const auto failure = runner.RunFile("/nonexistent-folder/script.txt");
    ASSERT_TRUE(failure);
    // No line was reached, so the message has the file name but no line number.
    EXPECT_EQ(*failure, "/nonexistent-folder/script.txt: cannot read the script");
}

}  // namespace
}  // namespace app
