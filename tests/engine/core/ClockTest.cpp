/*
 * Checks how clocks turn UTC instants into local wall time and back, using a ManualClock whose
 * instant the tests choose. One table reads local time in several zones, another sets local time
 * in New York around both clock changes and checks the resulting UTC instant. The remaining tests
 * cover advancing, switching zones, refused zone names, and the steady time of SystemClock.
 */
#include <gtest/gtest.h>

#include <date/date.h>

#include "engine/core/Clock.h"

namespace engine::test {
namespace {

using namespace date;
using namespace std::chrono_literals;

// Adds a time of day to midnight UTC. Local values in the tables start from local_days instead, a
// separate type that cannot be mixed up with this one.
sys_seconds Utc(year_month_day day, std::chrono::seconds time) { return sys_days{day} + time; }

// One instant and the wall time expected for it. For example, 20:00 UTC on 31 December is 04:00 on
// 1 January in Shanghai, eight hours ahead, so the year changes too.
struct LocalCase {
    const char* name;
    const char* zone;
    sys_seconds utc;
    local_seconds local;
};

class ClockLocalTest : public ::testing::TestWithParam<LocalCase> {};

TEST_P(ClockLocalTest, LocalWallTimeFollowsTheZone) {
    ManualClock clock(GetParam().zone, GetParam().utc);
    EXPECT_EQ(clock.LocalNow(), GetParam().local);
}

// New York moves to summer time on 2026-03-08 at 02:00 and back on 2026-11-01 at 02:00.
INSTANTIATE_TEST_SUITE_P(
    Zones, ClockLocalTest,
    ::testing::Values(
        LocalCase{"Shanghai", "Asia/Shanghai", Utc(2026_y / 12 / 23, 0h), local_days{2026_y / 12 / 23} + 8h},
        LocalCase{"ShanghaiPreviousDay", "Asia/Shanghai", Utc(2026_y / 12 / 31, 20h), local_days{2027_y / 1 / 1} + 4h},
        LocalCase{"Utc", "UTC", Utc(2026_y / 6 / 1, 12h + 34min), local_days{2026_y / 6 / 1} + 12h + 34min},
        LocalCase{"NewYorkWinter", "America/New_York", Utc(2026_y / 1 / 15, 12h), local_days{2026_y / 1 / 15} + 7h},
        LocalCase{"NewYorkSummer", "America/New_York", Utc(2026_y / 7 / 15, 12h), local_days{2026_y / 7 / 15} + 8h}),
    [](const auto& info) { return std::string(info.param.name); });

struct SetLocalCase {
    const char* name;
    local_seconds local;
    sys_seconds expectedUtc;
};

class ClockSetLocalTest : public ::testing::TestWithParam<SetLocalCase> {};

TEST_P(ClockSetLocalTest, SetLocalResolvesGapsAndRepeats) {
    ManualClock clock("America/New_York");
    clock.SetLocal(GetParam().local);
    // The clock can hold fractions of a second, so the instant is cut to whole seconds before the
    // comparison.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(clock.UtcNow()), GetParam().expectedUtc);
}

// 09:00 in winter is five hours behind UTC, giving 14:00. The gap ends at 07:00 UTC. The first
// 01:30 in autumn is still four hours behind, giving 05:30, while the second would give 06:30.
INSTANTIATE_TEST_SUITE_P(
    NewYork, ClockSetLocalTest,
    ::testing::Values(
        SetLocalCase{"Unique", local_days{2026_y / 1 / 15} + 9h, Utc(2026_y / 1 / 15, 14h)},
        // 02:30 does not exist that night: the clock lands where the gap ends, 03:00 summer time.
        SetLocalCase{"InTheSpringGap", local_days{2026_y / 3 / 8} + 2h + 30min, Utc(2026_y / 3 / 8, 7h)},
        // 01:30 happens twice: the earlier, summer-time one is taken.
        SetLocalCase{"InTheAutumnRepeat", local_days{2026_y / 11 / 1} + 1h + 30min, Utc(2026_y / 11 / 1, 5h + 30min)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManualClockTest, AdvanceMovesSteadyAndWallTimeTogether) {
    // 15:59:59 UTC is 23:59:59 in Shanghai, so advancing by 1.5 s crosses local midnight. The
    // steady time starts at 10 to show that it moves by the same amount.
    ManualClock clock("Asia/Shanghai", Utc(2026_y / 12 / 23, 15h + 59min + 59s), 10);

    clock.Advance(1.5);

    EXPECT_DOUBLE_EQ(clock.SteadySeconds(), 11.5);
    // The instant is half a second past midnight: LocalNow drops the fraction, while UtcNow keeps
    // it.
    EXPECT_EQ(clock.LocalNow(), local_days{2026_y / 12 / 24} + 0h + 0min + 0s);
    EXPECT_EQ(clock.UtcNow(), Utc(2026_y / 12 / 23, 16h) + 500ms);
}

TEST(ManualClockTest, ChangingTheZoneKeepsTheInstant) {
    ManualClock clock("UTC", Utc(2026_y / 12 / 23, 0h));
    clock.SetTimeZone("Asia/Tokyo");
    EXPECT_EQ(clock.UtcNow(), Utc(2026_y / 12 / 23, 0h));
    EXPECT_EQ(clock.LocalNow(), local_days{2026_y / 12 / 23} + 9h);
}

TEST(ClockTest, UnknownZoneNamesAreRefused) {
    EXPECT_THROW(ManualClock("Mars/Olympus_Mons"), std::runtime_error);
    EXPECT_THROW(SystemClock("Nowhere/At_All"), std::runtime_error);
    ManualClock clock;
    EXPECT_THROW(clock.SetTimeZone(""), std::runtime_error);
    // A refused change must leave the previous zone in place, here the UTC of a default clock.
    EXPECT_EQ(clock.TimeZone()->name(), "UTC");
}

TEST(SystemClockTest, SteadyTimeNeverGoesBack) {
    SystemClock clock("UTC");
    double previous = clock.SteadySeconds();
    for (int i = 0; i < 1000; ++i) {
        double now = clock.SteadySeconds();
        // Two quick readings may be equal, so only a decrease fails.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

}  // namespace
}  // namespace engine::test
