#pragma once

#include "nrbf/ClassBinding.h"
#include "app/reminders/NotionData.h"

namespace app {

// The whole reminder set with its two lookups.
struct NotionDataGroup {
    using NotionList = nrbf::List<std::shared_ptr<NotionData>>;
    using TimeMap = nrbf::Dictionary<std::int64_t, std::shared_ptr<NotionList>>;
    using WeekMap = nrbf::Dictionary<std::int32_t, std::shared_ptr<TimeMap>>;

    static constexpr const char* Path = "notionData.data";

    // Not serialised: rebuilt after loading.
    std::shared_ptr<NotionList> AllData;
    std::shared_ptr<NotionList> SelectDayData;
    std::shared_ptr<NotionList> EveryDayData;

    static const nrbf::ClassBinding<NotionDataGroup>& Binding();

private:
    std::shared_ptr<TimeMap> NotionMap;
    std::shared_ptr<WeekMap> EveryDayMap;
};

}  // namespace app
