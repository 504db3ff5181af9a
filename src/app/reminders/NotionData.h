#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <date/date.h>
#include <date/tz.h>

#include "nrbf/ClassBinding.h"
#include "app/reminders/NotionType.h"
#include "app/reminders/WeekType.h"

namespace app {

// One reminder, weekly or dated.
struct NotionData {
    // Origin of the minute keys of dated reminders.
    static constexpr date::sys_seconds StandardTime = date::sys_days{date::year{1970} / 1 / 1};

    // Not serialised: reads false after loading.
    bool IsAdd = false;
    NotionType NotionMode = NotionType::PerDay;
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t WeekOfDay = 0;
    std::shared_ptr<nrbf::List<WeekType>> Week;
    std::int32_t WeekCode = 0;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    nrbf::String MentionContent;
    std::int64_t TimeSpan = 0;

    // A fresh dated reminder for today (local date of the app's clock) at 00:00.
    void Reset();
    // Takes over every member of data; data's week days are appended to this Week.
    void Copy(const NotionData& data);
    // WeekCode from Week, and the clock key Hour * 100 + Minute as TimeSpan.
    void CalcWeekCode();
    // The minute key of the local date and time in the app's clock zone. Throws
    // std::out_of_range when the members are no valid date and time.
    void CalcTimeSpan();
    void CalcTimeSpan(const date::time_zone& zone);

    // Whole minutes from StandardTime to utc, truncated towards zero.
    static std::int64_t MinuteKey(std::chrono::system_clock::time_point utc);
    // The bit of a day of week (taken modulo 32) in a WeekCode.
    static std::int32_t WeekBit(std::int32_t week);

    static const nrbf::ClassBinding<NotionData>& Binding();
};

}  // namespace app
