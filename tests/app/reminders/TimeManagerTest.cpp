/*
 * Checks the minute clock: OnUpdate runs once per frame and calls the OnTimeChanged listeners when
 * the local minute differs from the stored one. The fixture sets a manual clock, runs single
 * frames with FrameAt and collects the calls in ticks. TimeManager is one shared instance that
 * outlives each test, so the fixture resets its fields and removes its listeners. The last tests
 * cover the static text tables and their answers outside the valid range.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "AppClock.h"
#include "app/reminders/TimeManager.h"

namespace app {
namespace {

using testing::AppClock;
using testing::Local;

// One recorded call of OnTimeChanged with all its arguments. The defaulted comparison lets a test
// check them in a single step.
struct Tick {
    date::local_seconds now;
    int hour, minute, year, month, day, week;
    bool operator==(const Tick&) const = default;
};

// The clock starts as a fresh run would: minute 0 stored, nobody listening.
class TimeManagerTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the clock and ticks exist by the time
    // the listener is added.
    TimeManagerTest() {
        TimeManager& time = TimeManager::Instance();
        time.OnTimeChanged.RemoveAllListeners();
        time.Hour = time.Minute = time.Year = time.Month = time.Day = time.Week = 0;
        time.OnTimeChanged.AddListener([this](date::zoned_seconds now, int hour, int minute, int year, int month,
                                              int day, int week) {
            ticks.push_back({now.get_local_time(), hour, minute, year, month, day, week});
        });
    }
    // The listener captures this, so it must be gone before the fixture is; a later tick would
    // otherwise write into a destroyed vector.
    ~TimeManagerTest() override { TimeManager::Instance().OnTimeChanged.RemoveAllListeners(); }

    // Moves the clock first and then runs exactly one frame, which gives at most one new entry in
    // ticks.
    void FrameAt(date::local_seconds local) {
        clock.clock().SetLocal(local);
        TimeManager::Instance().OnUpdate();
    }

    AppClock clock{"Asia/Shanghai"};
    std::vector<Tick> ticks;
};

TEST_F(TimeManagerTest, FirstFrameTicksWithTheLocalDateAndTime) {
    // 16:07 UTC on Tuesday 30 April is 00:07 on Wednesday 1 May in Shanghai.
    clock.clock().SetUtc(testing::Utc(2024, 4, 30, 16, 7, 30));
    TimeManager::Instance().OnUpdate();
    ASSERT_EQ(ticks.size(), 1u);
    // The seconds survive in the time passed to listeners, although a tick is decided by the
    // minute alone.
    EXPECT_EQ(ticks[0], (Tick{Local(2024, 5, 1, 0, 7, 30), 0, 7, 2024, 5, 1, 3}));
    const TimeManager& time = TimeManager::Instance();
    EXPECT_EQ(std::vector<int>({time.Hour, time.Minute, time.Year, time.Month, time.Day, time.Week}),
              std::vector<int>({0, 7, 2024, 5, 1, 3}));
}

// The stored minute starts at 0, so a first frame at 9:00 looks unchanged and gives no tick. The
// first one comes at 9:01.
TEST_F(TimeManagerTest, StartInMinuteZeroWaitsForMinuteOne) {
    FrameAt(Local(2024, 5, 1, 9, 0, 10));
    EXPECT_TRUE(ticks.empty());
    FrameAt(Local(2024, 5, 1, 9, 1, 0));
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].minute, 1);
}

// Sixty frames within 9:59 give one tick. The frame at 10:00:00 gives the second, and the later
// frames of that minute add none.
TEST_F(TimeManagerTest, TicksOncePerMinuteWhateverTheFrameCount) {
    for (int second = 0; second < 60; ++second)
        FrameAt(Local(2024, 5, 1, 9, 59, second));
    ASSERT_EQ(ticks.size(), 1u);
    FrameAt(Local(2024, 5, 1, 10, 0, 0));
    for (int second = 1; second < 60; second += 7)
        FrameAt(Local(2024, 5, 1, 10, 0, second));
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1], (Tick{Local(2024, 5, 1, 10, 0, 0), 10, 0, 2024, 5, 1, 3}));
}

// Only the minute is compared: going from 10:15 to 11:15 gives no tick, and Hour stays at 10 until
// 11:16 arrives. Code that reads the stored fields after a long pause can see old values.
TEST_F(TimeManagerTest, FrameAfterAnHourWithoutFramesFindsTheSameMinute) {
    FrameAt(Local(2024, 5, 1, 10, 15, 20));
    ASSERT_EQ(ticks.size(), 1u);
    FrameAt(Local(2024, 5, 1, 11, 15, 40));
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(TimeManager::Instance().Hour, 10);
    FrameAt(Local(2024, 5, 1, 11, 16, 0));
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].hour, 11);
    EXPECT_EQ(ticks[1].minute, 16);
}

// The step from minute 59 to 0 counts as a change, and the date fields move with it: Tuesday (2)
// 31 December 2024 becomes Wednesday (3) 1 January 2025.
TEST_F(TimeManagerTest, MidnightMovesTheDateAndTheDayOfWeek) {
    FrameAt(Local(2024, 12, 31, 23, 59, 59));
    FrameAt(Local(2025, 1, 1, 0, 0, 0));
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0], (Tick{Local(2024, 12, 31, 23, 59, 59), 23, 59, 2024, 12, 31, 2}));
    EXPECT_EQ(ticks[1], (Tick{Local(2025, 1, 1, 0, 0, 0), 0, 0, 2025, 1, 1, 3}));
}

TEST_F(TimeManagerTest, ListenersAreCalledInTheOrderTheyWereAdded) {
    std::vector<int> order;
    // These listeners refer to a local variable but stay registered until the fixture is
    // destroyed, so no frame may run after the test body ends.
    TimeManager::Instance().OnTimeChanged.AddListener([&](auto, int, int, int, int, int, int) { order.push_back(1); });
    TimeManager::Instance().OnTimeChanged.AddListener([&](auto, int, int, int, int, int, int) { order.push_back(2); });
    FrameAt(Local(2024, 5, 1, 8, 30));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimeManagerTest, TickCarriesTheZoneOfTheClock) {
    // Stays empty if the listener is never called, so a missing tick fails the comparison too.
    std::optional<date::sys_seconds> utc;
    TimeManager::Instance().OnTimeChanged.AddListener(
        [&](date::zoned_seconds now, int, int, int, int, int, int) { utc = now.get_sys_time(); });
    FrameAt(Local(2024, 5, 1, 8, 30, 5));
    EXPECT_EQ(utc, testing::Utc(2024, 5, 1, 0, 30, 5));
}

// Does without the fixture, whose AppClock would supply a clock. The instance is left without one,
// so a later test has to set its own before running a frame.
TEST(TimeManagerClock, FrameWithoutAClockIsAnError) {
    TimeManager::Instance().SetClock(nullptr);
    EXPECT_THROW(TimeManager::Instance().OnUpdate(), std::logic_error);
}

// The tables treat numbers outside 0 to 6 differently: the Chinese text has no value, while both
// English texts fall back to Sunday.
TEST(TimeManagerTexts, WeekTablesForEveryDayAndOutsideTheWeek) {
    struct Row {
        int week;
        std::optional<std::string_view> chinese;
        std::string_view english;
        std::string_view shortEnglish;
    };
    const std::vector<Row> rows{
        {0, "日", "Sunday", "Sun"},    {1, "一", "Monday", "Mon"},   {2, "二", "Tuesday", "Tue"},
        {3, "三", "Wednesday", "Wed"}, {4, "四", "Thursday", "Thur"}, {5, "五", "Friday", "Fri"},
        {6, "六", "Saturday", "Sat"},  {7, std::nullopt, "Sunday", "Sun"}, {-1, std::nullopt, "Sunday", "Sun"},
        {9, std::nullopt, "Sunday", "Sun"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.week);
        EXPECT_EQ(TimeManager::GetWeekStrValue(row.week), row.chinese);
        EXPECT_EQ(TimeManager::GetWeekTextForEn(row.week), row.english);
        EXPECT_EQ(TimeManager::GetWeekTextForSimpleEn(row.week), row.shortEnglish);
    }
}

// Months count from 1 and the expected list from 0, hence the - 1. Months 0 and 13 have no text.
TEST(TimeManagerTexts, MonthTable) {
    const std::vector<std::string_view> months{"Jan",  "Feb", "Mar",  "Apr", "May", "June",
                                               "July", "Aug", "Sept", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(TimeManager::GetMonthTextForEn(month), months[static_cast<std::size_t>(month - 1)]) << month;
    EXPECT_EQ(TimeManager::GetMonthTextForEn(0), std::nullopt);
    EXPECT_EQ(TimeManager::GetMonthTextForEn(13), std::nullopt);
}

TEST(TimeManagerTexts, WeekTypeFromAToggleIndex) {
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(TimeManager::GetWeekType(index), static_cast<WeekType>(index));
    EXPECT_EQ(TimeManager::GetWeekType(-1), WeekType::Sunday);
    EXPECT_EQ(TimeManager::GetWeekType(7), WeekType::Sunday);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(TimeManager::GetWeekType(-2147483647 - 1), WeekType::Sunday);
}

}  // namespace
}  // namespace app
