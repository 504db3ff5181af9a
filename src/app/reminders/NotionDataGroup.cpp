#include "app/reminders/NotionDataGroup.h"

namespace app {

const nrbf::ClassBinding<NotionDataGroup>& NotionDataGroup::Binding() {
    static const nrbf::ClassBinding<NotionDataGroup> binding(
        "NotionDataGroup",
        {
            nrbf::Field("SelectDayData", &NotionDataGroup::SelectDayData),
            nrbf::Field("EveryDayData", &NotionDataGroup::EveryDayData),
            nrbf::Field("NotionMap", &NotionDataGroup::NotionMap),
            nrbf::Field("EveryDayMap", &NotionDataGroup::EveryDayMap),
        });
    return binding;
}

}  // namespace app
