#pragma once

#include "nrbf/ClassBinding.h"
#include "app/reminders/NotionType.h"
#include "app/reminders/WeekType.h"

namespace app {

// One reminder, weekly or dated.
struct NotionData {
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

    static const nrbf::ClassBinding<NotionData>& Binding();
};

}  // namespace app
