/*
 * Runs the records tool's due command as a child process and checks the lines it prints, its
 * messages and its exit codes. Some tests build reminders, save them under a clock set to a chosen
 * zone, and then query the file with a local minute and a zone of their own; others use shared
 * fixtures or files broken on purpose. Because saving and querying name their zones separately, a
 * reminder can be entered in one zone and looked up from another. The scratch folder of each test
 * holds both the saved file and the command's captured output.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../app/reminders/AppClock.h"
#include "../../app/storage/TempFolder.h"
#include "Command.h"
#include "app/reminders/NotionDataGroup.h"

namespace app {
namespace {

using app::testing::AppClock;
using app::testing::CommandResult;
using app::testing::TempFolder;

std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf" / name;
}

// The days are added in the order given, which lets a test enter the same set of days in two
// orders. A null text leaves MentionContent as it was constructed, which is how the tests make a
// reminder without a text.
std::shared_ptr<NotionData> Weekly(std::vector<WeekType> days, int hour, int minute, const char* text) {
    auto data = std::make_shared<NotionData>();
    data->NotionMode = NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    for (WeekType day : days)
        data->Week->Add(day);
    data->Hour = hour;
    data->Minute = minute;
    if (text)
        data->MentionContent = text;
    return data;
}

// The fields are plain wall-clock values without a zone. SaveSet supplies the zone, through the
// clock that is in force while it saves.
std::shared_ptr<NotionData> Dated(int year, int month, int day, int hour, int minute, const char* text) {
    auto data = std::make_shared<NotionData>();
    data->NotionMode = NotionType::SelectDay;
    data->Year = year;
    data->Month = month;
    data->Day = day;
    data->Hour = hour;
    data->Minute = minute;
    if (text)
        data->MentionContent = text;
    return data;
}

class NotionDueTest : public ::testing::Test {
protected:
    CommandResult Due(const std::string& file, const std::vector<std::string>& options) {
        std::vector<std::string> argv{TOBRIN_RECORDS_EXE, "due", file};
        argv.insert(argv.end(), options.begin(), options.end());
        return app::testing::Run(argv, scratch_.Path());
    }

    // Reminders entered on a phone whose clock runs in zone, saved as the sync button does.
    std::string SaveSet(const char* zone, const std::vector<std::shared_ptr<NotionData>>& reminders) {
        // The clock has to exist before the reminders are entered and live until the file is
        // saved, since its zone decides which instant a dated reminder means.
        AppClock clock(zone);
        NotionDataGroup group;
        group.Init();
        // EXPECT is used because this function returns a value, which rules out the ASSERT macros.
        // A refused reminder is still reported as a failure.
        for (const auto& data : reminders)
            EXPECT_TRUE(group.UpdateItem(data));
        const std::filesystem::path file = scratch_ / "notionData.data";
        group.SaveToPersistentDataPath(file);
        return file.string();
    }

    TempFolder scratch_;
};

TEST_F(NotionDueTest, PrintsWeeklyThenDatedInQueryOrderWithEmptyLinesForAbsentTexts) {
    // Wednesday 1 May 2024, 07:05 in Shanghai; entered dated first to show the weekly ones
    // still come first.
    const std::string file = SaveSet("Asia/Shanghai", {
        Dated(2024, 5, 1, 7, 5, "dated one"),
        Weekly({WeekType::Monday, WeekType::Wednesday}, 7, 5, "weekly 一三"),
        Dated(2024, 5, 1, 7, 5, nullptr),
        Weekly({WeekType::Wednesday}, 7, 5, nullptr),
        Weekly({WeekType::Wednesday, WeekType::Monday}, 7, 5, "weekly 三一"),
        Dated(2024, 5, 2, 7, 5, "tomorrow"),
        Weekly({WeekType::Wednesday}, 7, 6, "a minute later"),
    });
    CommandResult due = Due(file, {"--at", "2024-05-01T07:05", "--tz", "Asia/Shanghai"});
    EXPECT_EQ(due.exitCode, 0) << due.err;
    // Not the order of entry: the Wednesday-Monday reminder was entered after the textless
    // Wednesday one, yet comes before it, next to the reminder with the same two days. The first
    // empty line is the textless weekly reminder, the last one the textless dated reminder. Those
    // for tomorrow and for 07:06 are absent.
    EXPECT_EQ(due.out, "weekly 一三\nweekly 三一\n\ndated one\n\n");
    EXPECT_EQ(due.err, "");
}

TEST_F(NotionDueTest, NothingDuePrintsNothing) {
    const std::string file = SaveSet("Asia/Shanghai", {Dated(2024, 5, 1, 7, 5, "x"), Weekly({WeekType::Monday}, 7, 5, "y")});
    // One minute before and after the dated reminder, the same time a day later, and one minute
    // after the weekly one on Monday 29 April.
    for (const char* at : {"2024-05-01T07:04", "2024-05-01T07:06", "2024-05-02T07:05", "2024-04-29T07:06"}) {
        SCOPED_TRACE(at);
        CommandResult due = Due(file, {"--at", at, "--tz", "Asia/Shanghai"});
        EXPECT_EQ(due.exitCode, 0) << due.err;
        EXPECT_EQ(due.out, "");
    }
    // The counterpart to the loop: at the exact Monday minute the weekly reminder does come out,
    // so the silence above is not due to an unreadable file.
    CommandResult monday = Due(file, {"--at", "2024-04-29T07:05", "--tz", "Asia/Shanghai"});
    EXPECT_EQ(monday.out, "y\n");
}

TEST_F(NotionDueTest, DatedReminderIsDueAtItsUtcMinuteInEveryZone) {
    const std::string file = SaveSet("Asia/Shanghai", {Dated(2024, 5, 1, 8, 30, "开会")});
    struct Row {
        const char* at;
        const char* zone;
    };
    // One instant seen from four zones: 08:30 in Shanghai (UTC+8) is 00:30 UTC, 02:30 in Berlin on
    // summer time (UTC+2) and 20:30 the evening before in New York (UTC-4).
    for (const Row& row : {Row{"2024-05-01T08:30", "Asia/Shanghai"}, Row{"2024-05-01T00:30", "UTC"},
                           Row{"2024-05-01T02:30", "Europe/Berlin"}, Row{"2024-04-30T20:30", "America/New_York"}}) {
        SCOPED_TRACE(row.zone);
        CommandResult due = Due(file, {"--at", row.at, "--tz", row.zone});
        EXPECT_EQ(due.exitCode, 0) << due.err;
        EXPECT_EQ(due.out, "开会\n");
    }
    // The same digits read as UTC lie eight hours after the reminder's instant, so nothing is due.
    CommandResult wrongZone = Due(file, {"--at", "2024-05-01T08:30", "--tz", "UTC"});
    EXPECT_EQ(wrongZone.out, "");
}

TEST_F(NotionDueTest, DaylightSavingNightsInBerlin) {
    const std::string file = SaveSet("Europe/Berlin", {Dated(2024, 3, 31, 2, 30, "skipped"),
                                                       Dated(2024, 10, 27, 2, 30, "repeated"),
                                                       Weekly({WeekType::Sunday}, 2, 30, "sunday 02:30")});
    // Berlin's clocks jump from 02:00 to 03:00 that night. Asking for a minute inside the gap is
    // not an error: the exit code stays 0, nothing is printed and stderr gives the reason.
    CommandResult gap = Due(file, {"--at", "2024-03-31T02:30", "--tz", "Europe/Berlin"});
    EXPECT_EQ(gap.exitCode, 0);
    EXPECT_EQ(gap.out, "");
    EXPECT_NE(gap.err.find("does not exist in Europe/Berlin"), std::string::npos) << gap.err;

    CommandResult afterGap = Due(file, {"--at", "2024-03-31T03:00", "--tz", "Europe/Berlin"});
    // A dated reminder set for the missing 02:30 falls due at 03:00, the first minute after the
    // gap, and not at 03:30. The weekly one is not moved: this is a Sunday too, yet it does not
    // appear.
    EXPECT_EQ(afterGap.out, "skipped\n");

    CommandResult repeated = Due(file, {"--at", "2024-10-27T02:30", "--tz", "Europe/Berlin"});
    EXPECT_EQ(repeated.exitCode, 0) << repeated.err;
    // 02:30 occurs twice on this night, but each reminder is printed once.
    EXPECT_EQ(repeated.out, "sunday 02:30\nrepeated\n");
}

TEST_F(NotionDueTest, ReadsThePlatformSerialisersFile) {
    const std::string file = Fixture("notion-three.data").string();
    struct Row {
        const char* at;
        const char* out;
    };
    // An output of "\n" is a reminder that is due without any text; an empty output means that
    // nothing is due.
    for (const Row& row : {Row{"2024-05-01T08:30", "早上九点开会 📅 stand-up\n"}, Row{"2024-05-03T07:05", "\n"},
                           Row{"2024-05-03T22:00", "该睡觉啦🌙\n"}, Row{"2024-05-04T07:05", ""}}) {
        SCOPED_TRACE(row.at);
        CommandResult due = Due(file, {"--at", row.at, "--tz", "Asia/Shanghai"});
        EXPECT_EQ(due.exitCode, 0) << due.err;
        EXPECT_EQ(due.out, row.out);
    }
}

TEST_F(NotionDueTest, BadFilesKeepTheToolsExitCodesAndStayWhereTheyAre) {
    const std::filesystem::path notGzip = scratch_ / "text.data";
    app::testing::WriteBytes(notGzip, app::testing::ToBytes("not a record"));
    Bytes envelope = app::testing::ReadBytes(Fixture("notion-three.data"));
    // Half the file still begins like an envelope, so it is expected to count as damaged (5) and
    // not as a foreign file (4).
    envelope.resize(envelope.size() / 2);
    const std::filesystem::path truncated = scratch_ / "truncated.data";
    app::testing::WriteBytes(truncated, envelope);
    const std::filesystem::path gzipOfText = scratch_ / "gzip-of-text.data";
    app::testing::WriteBytes(gzipOfText, DataUtility::Compress(app::testing::ToBytes("not a record stream")));

    struct Row {
        std::string file;
        int exitCode;
    };
    // Code 3 is a missing file. Code 4 is a file of another kind: plain text, an envelope holding
    // a different record class, or a bare stream without its envelope. Code 5 is an envelope that
    // is cut short or whose content cannot be read as a record.
    for (const Row& row : {Row{(scratch_ / "absent.data").string(), 3}, Row{notGzip.string(), 4},
                           Row{Fixture("album-empty.data").string(), 4}, Row{Fixture("notion-three.nrbf").string(), 4},
                           Row{truncated.string(), 5}, Row{gzipOfText.string(), 5}}) {
        SCOPED_TRACE(row.file);
        CommandResult due = Due(row.file, {"--at", "2024-05-01T08:30", "--tz", "UTC"});
        EXPECT_EQ(due.exitCode, row.exitCode) << due.err;
        EXPECT_EQ(due.out, "");
        EXPECT_EQ(due.err.rfind("tobrin-records: ", 0), 0u) << due.err;
    }
    // The command.* files are the captured output. The rest are the inputs under their own names,
    // so the tool has neither renamed a bad file nor created the absent one.
    EXPECT_EQ(scratch_.Names(), (std::vector<std::string>{"command.err", "command.out", "gzip-of-text.data",
                                                          "text.data", "truncated.data"}));
}

TEST_F(NotionDueTest, BadOptionsAreUsageErrors) {
    const std::string file = Fixture("notion-three.data").string();
    // The file is good, so only the options can cause the failure: a space for the T, month 13,
    // hour 24, a trailing character, missing minutes, an unknown zone, and no --at at all.
    const std::vector<std::vector<std::string>> cases{
        {"--at", "2024-05-01 08:30", "--tz", "UTC"}, {"--at", "2024-13-01T08:30", "--tz", "UTC"},
        {"--at", "2024-05-01T24:00", "--tz", "UTC"}, {"--at", "2024-05-01T08:30x", "--tz", "UTC"},
        {"--at", "2024-05-01T08", "--tz", "UTC"},    {"--at", "2024-05-01T08:30", "--tz", "Mars/Olympus"},
        {"--tz", "UTC"},
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(::testing::PrintToString(options));
        CommandResult due = Due(file, options);
        EXPECT_EQ(due.exitCode, 2);
        EXPECT_EQ(due.out, "");
        EXPECT_FALSE(due.err.empty());
    }
}

}  // namespace
}  // namespace app
