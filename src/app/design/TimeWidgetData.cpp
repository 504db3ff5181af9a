/*
 * Stores which file the clock widget uses and where it sits, and binds these fields for the record
 * format; choosing a file with Init leaves position and scale as they were.
 */
#include "app/design/TimeWidgetData.h"

#include <utility>

#include "app/design/ModeDataUtility.h"

namespace app {

void TimeWidgetData::Init(nrbf::String fileName) {
    FileName = std::move(fileName);
}

void TimeWidgetData::UpdateWidget(const engine::Vector3& pos, float scale) {
    LocalPos = ModeDataUtility::ToVec3(pos);
    LocalScale = scale;
}

void TimeWidgetData::Reset() {
    FileName = nrbf::String();
    // A fresh object has scale 0 until UpdateWidget; after a reset it is 1.
    LocalScale = 1;
}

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
