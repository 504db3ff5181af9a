/*
 * Holds one reminder and derives the keys it is looked up by. A dated reminder gets a TimeSpan
 * counted in UTC minutes, a weekly one a day bit mask plus a clock key in the same TimeSpan
 * member, so the number can be read only together with the kind. The keys do not follow edits: one
 * of the Calc methods must run after the date, time or week days change.
 */
#include "app/reminders/NotionData.h"

#include <stdexcept>

#include <date/tz.h>
#include <fmt/format.h>

#include "app/reminders/TimeManager.h"
#include "engine/core/Clock.h"

namespace app {

namespace {

// The range of the platform's date type.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

date::local_seconds LocalDateTime(const NotionData& data) {
    const date::year_month_day ymd{date::year{data.Year}, date::month{static_cast<unsigned>(data.Month)},
                                   date::day{static_cast<unsigned>(data.Day)}};
    // The ranges catch values that the narrowing casts above could disguise, such as a negative
    // month; ok() then rejects days the month lacks, such as 30 February.
    const bool validDate = data.Year >= FirstYear && data.Year <= LastYear && data.Month >= 1 && data.Day >= 1 && ymd.ok();
    if (!validDate || data.Hour < 0 || data.Hour > 23 || data.Minute < 0 || data.Minute > 59) {
        throw std::out_of_range(fmt::format("not a valid reminder date and time: {}-{}-{} {}:{}", data.Year, data.Month,
                                            data.Day, data.Hour, data.Minute));
    }
    return date::local_days{ymd} + std::chrono::hours{data.Hour} + std::chrono::minutes{data.Minute};
}

}  // namespace

void NotionData::Reset() {
    // Flooring to whole days drops the time, leaving the local calendar day that the date and
    // weekday below are both taken from.
    const date::local_days today = date::floor<date::days>(TimeManager::Instance().GetClock().LocalNow());
    const date::year_month_day ymd{today};
    IsAdd = true;
    NotionMode = NotionType::SelectDay;
    Week = std::make_shared<nrbf::List<WeekType>>();
    Year = static_cast<int>(ymd.year());
    Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // The encoding runs from 0 for Sunday to 6 for Saturday.
    WeekOfDay = static_cast<int>(date::weekday{today}.c_encoding());
    MentionContent = nrbf::String();
    Hour = 0;
    Minute = 0;
    TimeSpan = 0;
}

void NotionData::Copy(const NotionData& data) {
    IsAdd = data.IsAdd;
    NotionMode = data.NotionMode;
    Year = data.Year;
    Month = data.Month;
    Day = data.Day;
    WeekOfDay = data.WeekOfDay;
    if (!Week)
        Week = std::make_shared<nrbf::List<WeekType>>();
    // Copying into itself must not append the list to itself while walking it.
    if (data.Week && data.Week != Week) {
        for (WeekType day : *data.Week)
            Week->Add(day);
    }
    WeekCode = data.WeekCode;
    Hour = data.Hour;
    Minute = data.Minute;
    MentionContent = data.MentionContent;
    TimeSpan = data.TimeSpan;
}

void NotionData::CalcWeekCode() {
    // Starts from zero, so days removed from Week lose their bits. Days 1 and 3 give 2 | 8 = 10,
    // and a day listed twice sets the same bit again.
    WeekCode = 0;
    if (Week) {
        for (WeekType day : *Week)
            WeekCode |= WeekBit(static_cast<std::int32_t>(day));
    }
    // 7:05 becomes 705 and 18:30 becomes 1830. No zone is involved, unlike the key of a dated
    // reminder.
    TimeSpan = std::int64_t{Hour} * 100 + Minute;
}

void NotionData::CalcTimeSpan() {
    CalcTimeSpan(*TimeManager::Instance().GetClock().TimeZone());
}

void NotionData::CalcTimeSpan(const date::time_zone& zone) {
    // A local time the zone skips counts from the end of the gap, a repeated one at its first
    // occurrence, as the wall clock reaches them.
    TimeSpan = MinuteKey(zone.to_sys(LocalDateTime(*this), date::choose::earliest));
}

std::int64_t NotionData::MinuteKey(std::chrono::system_clock::time_point utc) {
    // Seconds are dropped, so from the origin onwards any moment within a minute gives the same
    // key: 1970-01-02 01:30:59 UTC gives 1440 + 90 = 1530.
    return std::chrono::duration_cast<std::chrono::minutes>(utc - StandardTime).count();
}

std::int32_t NotionData::WeekBit(std::int32_t week) {
    // The unsigned arithmetic keeps the shift defined for any input: 33 gives bit 1, and -1 gives
    // bit 31.
    return static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<std::uint32_t>(week) % 32));
}

const nrbf::ClassBinding<NotionData>& NotionData::Binding() {
    // Built on the first call and shared by later ones; the language makes this initialisation
    // thread-safe.
    static const nrbf::ClassBinding<NotionData> binding(
        "NotionData",
        {
            nrbf::Field("NotionMode", &NotionData::NotionMode),
            nrbf::Field("Year", &NotionData::Year),
            nrbf::Field("Month", &NotionData::Month),
            nrbf::Field("Day", &NotionData::Day),
            nrbf::Field("WeekOfDay", &NotionData::WeekOfDay),
            nrbf::Field("Week", &NotionData::Week),
            nrbf::Field("WeekCode", &NotionData::WeekCode),
            nrbf::Field("Hour", &NotionData::Hour),
            nrbf::Field("Minute", &NotionData::Minute),
            nrbf::Field("MentionContent", &NotionData::MentionContent),
            nrbf::Field("TimeSpan", &NotionData::TimeSpan),
        });
    return binding;
}

}  // namespace app
