#include "app/design/TimeWidgetData.h"

namespace app {

const nrbf::ClassBinding<TimeWidgetData>& TimeWidgetData::Binding() {
    static const nrbf::ClassBinding<TimeWidgetData> binding(
        "TimeWidgetData",
        {
            nrbf::Field("FileName", &TimeWidgetData::FileName),
            nrbf::Field("LocalPos", &TimeWidgetData::LocalPos),
            nrbf::Field("LocalScale", &TimeWidgetData::LocalScale),
        });
    return binding;
}

}  // namespace app
