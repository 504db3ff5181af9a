/*
 * Checks the keys a reminder computes from its own fields, and how those fields are reset and
 * copied. Weekly and Dated build the two kinds of reminder; the tests then run CalcWeekCode,
 * CalcTimeSpan, Reset or Copy and compare the fields afterwards. TimeSpan holds two different
 * things: the clock time as hour * 100 + minute for a weekly reminder, and the minutes since the
 * Unix epoch in UTC for a dated one. The dated key and Reset depend on the application clock and
 * its zone, so those tests keep an AppClock alive during the call.
 */
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppClock.h"
#include "app/reminders/NotionData.h"

namespace app {
namespace {

using testing::AppClock;
using testing::Local;
using testing::Utc;

// Works out the expected key without the class under test. The cast cuts towards zero, which makes
// no difference here because the table times are whole minutes, even the one before 1970 (-60).
std::int64_t MinutesSinceEpoch(date::sys_seconds utc) {
    return std::chrono::duration_cast<std::chrono::minutes>(utc.time_since_epoch()).count();
}

// The week list is created even when days is empty, so callers can add to Week straight away.
// Neither key is computed here.
NotionData Weekly(std::initializer_list<WeekType> days, int hour, int minute) {
    NotionData data;
    data.NotionMode = NotionType::PerDay;
    data.Week = std::make_shared<nrbf::List<WeekType>>();
    for (WeekType day : days)
        data.Week->Add(day);
    data.Hour = hour;
    data.Minute = minute;
    return data;
}

// Leaves Week unassigned, unlike Weekly, and stores the numbers unchecked so that tests can build
// impossible dates such as 31 April.
NotionData Dated(int year, int month, int day, int hour, int minute) {
    NotionData data;
    data.NotionMode = NotionType::SelectDay;
    data.Year = year;
    data.Month = month;
    data.Day = day;
    data.Hour = hour;
    data.Minute = minute;
    return data;
}

// weekCode has one bit per day, 1 << day with Sunday as 0: Monday, Wednesday and Friday give 2 + 8
// + 32 = 42. clockKey is hour * 100 + minute, so 7:05 gives 705.
struct WeekCodeCase {
    const char* name;
    std::vector<WeekType> days;
    int hour;
    int minute;
    std::int32_t weekCode;
    std::int64_t clockKey;
};

class WeekCodeTest : public ::testing::TestWithParam<WeekCodeCase> {};

TEST_P(WeekCodeTest, SetsTheDayBitsAndTheClockKey) {
    const WeekCodeCase& c = GetParam();
    NotionData data = Weekly({}, c.hour, c.minute);
    for (WeekType day : c.days)
        data.Week->Add(day);
    // Starting from -1, where all bits are set, shows that the mask is rebuilt from zero; merely
    // adding bits to the old value would leave -1.
    data.WeekCode = -1;
    data.CalcWeekCode();
    EXPECT_EQ(data.WeekCode, c.weekCode);
    EXPECT_EQ(data.TimeSpan, c.clockKey);
}

// Saturday ticked twice must stay 64, so repeated days set the same bit again and do not add up to
// 128. The shift count counts modulo 32: 33 acts as 1 and gives 2, while -1 acts as 31 and sets
// the top bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeekCodeTest,
    ::testing::Values(
        WeekCodeCase{"MondayWednesdayFriday", {WeekType::Monday, WeekType::Wednesday, WeekType::Friday}, 7, 5, 42, 705},
        WeekCodeCase{"AllSevenDays",
                     {WeekType::Monday, WeekType::Tuesday, WeekType::Wednesday, WeekType::Thursday, WeekType::Friday,
                      WeekType::Saturday, WeekType::Sunday},
                     23, 59, 127, 2359},
        WeekCodeCase{"SundayAtMidnight", {WeekType::Sunday}, 0, 0, 1, 0},
        WeekCodeCase{"DayTickedTwice", {WeekType::Saturday, WeekType::Saturday}, 12, 30, 64, 1230},
        WeekCodeCase{"NoDay", {}, 9, 0, 0, 900},
        // Values from a file outside 0..6 wrap at 32 bits, as the platform's shift does.
        WeekCodeCase{"ValueAbove31Wraps", {static_cast<WeekType>(33)}, 1, 2, 2, 102},
        WeekCodeCase{"NegativeValueWraps", {static_cast<WeekType>(-1)}, 1, 2, std::int32_t(0x80000000u), 102}),
    [](const auto& info) { return std::string(info.param.name); });

// local is the wall-clock time entered in the reminder, and utc is the instant it must stand for
// in the given zone.
struct TimeSpanCase {
    const char* name;
    const char* zone;
    date::local_seconds local;
    date::sys_seconds utc;
};

class TimeSpanTest : public ::testing::TestWithParam<TimeSpanCase> {};

TEST_P(TimeSpanTest, IsTheMinuteOfTheLocalTimeInUtc) {
    const TimeSpanCase& c = GetParam();
    // The reminder stores separate calendar fields, so local is split into a day and a time of
    // day. floor rounds down before 1970 too, so 23:00 on 31 December 1969 keeps its day and hour.
    const date::year_month_day ymd{date::floor<date::days>(c.local)};
    const date::hh_mm_ss time{c.local - date::floor<date::days>(c.local)};
    NotionData data = Dated(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                            int(time.hours().count()), int(time.minutes().count()));
    // The clock has to be in place before CalcTimeSpan, which takes the zone from it.
    AppClock clock(c.zone);
    data.CalcTimeSpan();
    EXPECT_EQ(data.TimeSpan, MinutesSinceEpoch(c.utc));
}

// Shanghai is 8 hours ahead, so 07:59 on 1 January falls on 31 December in UTC. Berlin is at +1 in
// winter and +2 in summer: noon is 11:00 UTC in January and 10:00 UTC in July.
INSTANTIATE_TEST_SUITE_P(
    Zones, TimeSpanTest,
    ::testing::Values(
        TimeSpanCase{"UtcPlus8", "Asia/Shanghai", Local(2024, 5, 1, 8, 30), Utc(2024, 5, 1, 0, 30)},
        TimeSpanCase{"UtcPlus8PreviousUtcDay", "Asia/Shanghai", Local(2024, 1, 1, 7, 59), Utc(2023, 12, 31, 23, 59)},
        TimeSpanCase{"Utc", "UTC", Local(2024, 5, 1, 0, 30), Utc(2024, 5, 1, 0, 30)},
        TimeSpanCase{"UtcLeapDay", "UTC", Local(2024, 2, 29, 23, 59), Utc(2024, 2, 29, 23, 59)},
        TimeSpanCase{"BerlinWinter", "Europe/Berlin", Local(2024, 1, 15, 12, 0), Utc(2024, 1, 15, 11, 0)},
        TimeSpanCase{"BerlinSummer", "Europe/Berlin", Local(2024, 7, 1, 12, 0), Utc(2024, 7, 1, 10, 0)},
        TimeSpanCase{"BerlinBeforeSpringGap", "Europe/Berlin", Local(2024, 3, 31, 1, 59), Utc(2024, 3, 31, 0, 59)},
        // 02:30 is skipped that night: the reminder counts from the end of the gap (03:00).
        TimeSpanCase{"BerlinInSpringGap", "Europe/Berlin", Local(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1, 0)},
        TimeSpanCase{"BerlinAfterSpringGap", "Europe/Berlin", Local(2024, 3, 31, 3, 0), Utc(2024, 3, 31, 1, 0)},
        // 02:30 comes twice in autumn: the first one counts.
        TimeSpanCase{"BerlinRepeatedHour", "Europe/Berlin", Local(2024, 10, 27, 2, 30), Utc(2024, 10, 27, 0, 30)},
        TimeSpanCase{"NewYorkSummer", "America/New_York", Local(2024, 7, 4, 21, 15), Utc(2024, 7, 5, 1, 15)},
        TimeSpanCase{"HalfHourZone", "Asia/Kolkata", Local(2024, 5, 1, 8, 30), Utc(2024, 5, 1, 3, 0)},
        TimeSpanCase{"BeforeTheEpoch", "UTC", Local(1969, 12, 31, 23, 0), Utc(1969, 12, 31, 23, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// 08:30 in Shanghai is 00:30 UTC, 19844 days after the epoch: 19844 * 1440 + 30 = 28575390.
TEST(NotionDataTimeSpan, SpecExampleGivesItsKey) {
    AppClock clock("Asia/Shanghai");
    NotionData data = Dated(2024, 5, 1, 8, 30);
    data.CalcTimeSpan();
    EXPECT_EQ(data.TimeSpan, 28575390);
}

// Covers 29 February outside a leap year, month and day below and above their range, year 0, and
// hour and minute just past their limits.
TEST(NotionDataTimeSpan, InvalidDateOrTimeIsRefused) {
    AppClock clock;
    const std::vector<NotionData> invalid{Dated(2023, 2, 29, 8, 0), Dated(2024, 13, 1, 8, 0), Dated(2024, 0, 1, 8, 0),
                                          Dated(2024, 4, 31, 8, 0), Dated(2024, 5, 0, 8, 0),  Dated(0, 1, 1, 8, 0),
                                          Dated(2024, 5, 1, 24, 0), Dated(2024, 5, 1, 8, 60), Dated(2024, 5, 1, -1, 0)};
    for (NotionData data : invalid) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>{data.Year, data.Month, data.Day, data.Hour, data.Minute}));
        // The 7 is a marker: if it survives the exception, a refused date leaves the previous key
        // untouched.
        data.TimeSpan = 7;
        EXPECT_THROW(data.CalcTimeSpan(), std::out_of_range);
        EXPECT_EQ(data.TimeSpan, 7);
    }
}

// No AppClock is created here. The date is a valid one on purpose, because std::out_of_range
// derives from std::logic_error and a refused date would satisfy the check as well.
TEST(NotionDataTimeSpan, NeedsTheAppClock) {
    NotionData data = Dated(2024, 5, 1, 8, 30);
    EXPECT_THROW(data.CalcTimeSpan(), std::logic_error);
}

// Seconds and milliseconds are cut off, not rounded: 00:30:59.999 still has the key of 00:30, and
// the next key starts at 00:31:00.
TEST(NotionDataMinuteKey, TruncatesSecondsWithinTheMinute) {
    EXPECT_EQ(NotionData::MinuteKey(Utc(2024, 5, 1, 0, 30, 0)), 28575390);
    EXPECT_EQ(NotionData::MinuteKey(Utc(2024, 5, 1, 0, 30, 59) + std::chrono::milliseconds(999)), 28575390);
    EXPECT_EQ(NotionData::MinuteKey(Utc(2024, 5, 1, 0, 31, 0)), 28575391);
}

// Starts from a weekly reminder with old values in its fields, so that a field Reset forgets would
// show up.
TEST(NotionDataReset, IsAFreshDatedReminderForTodayInTheLocalZone) {
    AppClock clock("Asia/Shanghai");
    // 20:00 UTC on Tuesday 30 April is already Wednesday 1 May in Shanghai.
    clock.clock().SetUtc(Utc(2024, 4, 30, 20, 0));
    NotionData data = Weekly({WeekType::Monday}, 7, 5);
    data.Year = 2020;
    data.MentionContent = "old";
    data.WeekCode = 42;
    data.TimeSpan = 705;
    // Holding the old list shows that Reset puts a new list in place and does not empty the old
    // one, which other owners may still be using.
    const auto oldWeek = data.Week;

    data.Reset();

    EXPECT_TRUE(data.IsAdd);
    EXPECT_EQ(data.NotionMode, NotionType::SelectDay);
    EXPECT_EQ(data.Year, 2024);
    EXPECT_EQ(data.Month, 5);
    EXPECT_EQ(data.Day, 1);
    EXPECT_EQ(data.WeekOfDay, 3);
    ASSERT_NE(data.Week, nullptr);
    EXPECT_NE(data.Week, oldWeek);
    EXPECT_EQ(data.Week->Count(), 0);
    EXPECT_EQ(oldWeek->Count(), 1);
    EXPECT_TRUE(data.MentionContent.IsNull());
    EXPECT_EQ(data.Hour, 0);
    EXPECT_EQ(data.Minute, 0);
    EXPECT_EQ(data.TimeSpan, 0);
    // Reset leaves WeekCode alone, so after a Reset it can still describe the previous days until
    // CalcWeekCode runs again.
    EXPECT_EQ(data.WeekCode, 42);
}

// The source differs from the target in the fields compared, so a field that Copy skips would
// fail. 34 is the mask for Monday and Friday, 2 + 32.
TEST(NotionDataCopy, TakesEveryMemberAndKeepsItsOwnWeekList) {
    NotionData source = Weekly({WeekType::Monday, WeekType::Friday}, 7, 5);
    source.IsAdd = false;
    source.Year = 2024;
    source.Month = 4;
    source.Day = 28;
    source.WeekOfDay = 0;
    source.WeekCode = 34;
    source.MentionContent = "喝水";
    source.TimeSpan = 705;

    NotionData copy;
    copy.IsAdd = true;
    copy.Week = std::make_shared<nrbf::List<WeekType>>();
    const auto ownWeek = copy.Week;
    copy.Copy(source);

    EXPECT_FALSE(copy.IsAdd);
    EXPECT_EQ(copy.NotionMode, NotionType::PerDay);
    EXPECT_EQ(copy.Year, 2024);
    EXPECT_EQ(copy.Month, 4);
    EXPECT_EQ(copy.Day, 28);
    EXPECT_EQ(copy.WeekOfDay, 0);
    EXPECT_EQ(copy.WeekCode, 34);
    EXPECT_EQ(copy.Hour, 7);
    EXPECT_EQ(copy.Minute, 5);
    EXPECT_EQ(copy.MentionContent, "喝水");
    EXPECT_EQ(copy.TimeSpan, 705);
    // Copy fills the list the target already has and does not share the source's pointer. Sharing
    // it would let an edit to the copy change the original.
    EXPECT_EQ(copy.Week, ownWeek);
    EXPECT_EQ(copy.Week->Items(), source.Week->Items());

    // Editing the copy's days leaves the original alone.
    copy.Week->Add(WeekType::Sunday);
    EXPECT_EQ(source.Week->Count(), 2);
}

// Copy does not clear the target's days first, so an exact copy needs a target whose list is
// empty, as it is after Reset.
TEST(NotionDataCopy, AppendsToDaysAlreadyThere) {
    NotionData source = Weekly({WeekType::Tuesday}, 8, 0);
    NotionData target = Weekly({WeekType::Sunday}, 9, 0);
    target.Copy(source);
    EXPECT_EQ(target.Week->Items(), (std::vector<WeekType>{WeekType::Sunday, WeekType::Tuesday}));
}

// Neither reminder had a list assigned. Copy must create one for the target, so that days can be
// added to it afterwards.
TEST(NotionDataCopy, WorksWithoutWeekLists) {
    NotionData source = Dated(2024, 5, 1, 8, 30);
    NotionData target;
    target.Copy(source);
    ASSERT_NE(target.Week, nullptr);
    EXPECT_EQ(target.Week->Count(), 0);
    EXPECT_EQ(target.Day, 1);
}

}  // namespace
}  // namespace app
