#include "app/reminders/NotionData.h"

namespace app {

const nrbf::ClassBinding<NotionData>& NotionData::Binding() {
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
