#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/AlbumModeData.h"
#include "app/design/CharaWidgetData.h"
#include "app/design/TimeWidgetData.h"

namespace app {

// One filled template: a design.
struct AlbumModeGroup {
    nrbf::String ModeFileName;
    std::shared_ptr<nrbf::List<std::shared_ptr<AlbumModeData>>> DataGroup;
    std::shared_ptr<AlbumModeData> BgData;
    nrbf::StringArray TextTag;
    std::shared_ptr<TimeWidgetData> TimeWidget;
    std::shared_ptr<CharaWidgetData> CharaWidget;
    std::int32_t Count = 0;

    static const nrbf::ClassBinding<AlbumModeGroup>& Binding();
};

}  // namespace app
