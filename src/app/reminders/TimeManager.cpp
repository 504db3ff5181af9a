/*
 * Watches the wall clock for the app and announces each change of the local minute. OnUpdate
 * converts the clock's UTC time to local date fields, compares the minute with the stored one, and
 * only on a difference stores the new values and raises OnTimeChanged. SetClock must have run
 * before, since OnUpdate gets its clock through GetClock, which throws without one. The static
 * text lookups need neither the clock nor the stored fields.
 */
#include "app/reminders/TimeManager.h"

#include <array>
#include <stdexcept>

#include "engine/core/Clock.h"

namespace app {

namespace {

constexpr int DaysPerWeek = 7;
constexpr int MonthsPerYear = 12;

constexpr std::array<std::string_view, DaysPerWeek> WeekStr{"日", "一", "二", "三", "四", "五", "六"};
constexpr std::array<std::string_view, DaysPerWeek> WeekEn{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, DaysPerWeek> WeekSimpleEn{"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};
constexpr std::array<std::string_view, MonthsPerYear> MonthEn{"Jan",  "Feb", "Mar",  "Apr", "May", "June",
                                                              "July", "Aug", "Sept", "Oct", "Nov", "Dec"};

// Guards the week tables: 0 to 6 are valid indexes, while -1 and 7 are refused.
bool IsWeekDay(int value) { return value >= 0 && value < DaysPerWeek; }

}  // namespace

const engine::Clock& TimeManager::GetClock() const {
    if (clock_ == nullptr)
        throw std::logic_error("TimeManager has no clock: call SetClock at start-up");
    return *clock_;
}

void TimeManager::OnUpdate() {
    const engine::Clock& clock = GetClock();
    const date::zoned_seconds now{clock.TimeZone(), date::floor<std::chrono::seconds>(clock.UtcNow())};
    const date::local_seconds local = now.get_local_time();
    const date::local_days today = date::floor<date::days>(local);
    // Subtracting local midnight leaves the time of day: 14:05:30 splits into 14 hours, 5 minutes
    // and 30 seconds.
    const date::hh_mm_ss<std::chrono::seconds> time{local - today};
    const int minute = static_cast<int>(time.minutes().count());
    if (minute == Minute)
        return;

    const date::year_month_day ymd{today};
    // All fields are stored before the event is raised, so a listener that reads them sees the
    // same time as its arguments.
    Minute = minute;
    Hour = static_cast<int>(time.hours().count());
    Year = static_cast<int>(ymd.year());
    Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    Week = static_cast<int>(date::weekday{today}.c_encoding());
    OnTimeChanged.Invoke(now, Hour, Minute, Year, Month, Day, Week);
}

WeekType TimeManager::GetWeekType(int toggleIndex) {
    // An index outside 0 to 6 falls back to Sunday instead of casting to a value the enum does not
    // name.
    return IsWeekDay(toggleIndex) ? static_cast<WeekType>(toggleIndex) : WeekType::Sunday;
}

std::optional<std::string_view> TimeManager::GetWeekStrValue(int weekValue) {
    if (!IsWeekDay(weekValue))
        return std::nullopt;
    return WeekStr[static_cast<std::size_t>(weekValue)];
}

std::optional<std::string_view> TimeManager::GetMonthTextForEn(int monthValue) {
    if (monthValue < 1 || monthValue > MonthsPerYear)
        return std::nullopt;
    // Months count from 1 but the table from 0: month 9 reads index 8, "Sept".
    return MonthEn[static_cast<std::size_t>(monthValue - 1)];
}

std::string_view TimeManager::GetWeekTextForEn(int weekValue) {
    return WeekEn[IsWeekDay(weekValue) ? static_cast<std::size_t>(weekValue) : 0];
}

std::string_view TimeManager::GetWeekTextForSimpleEn(int weekValue) {
    return WeekSimpleEn[IsWeekDay(weekValue) ? static_cast<std::size_t>(weekValue) : 0];
}

}  // namespace app
