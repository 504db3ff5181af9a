#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/Vec3.h"

namespace app {

// The clock widget of a design.
struct TimeWidgetData {
    nrbf::String FileName;
    std::shared_ptr<Vec3> LocalPos;
    float LocalScale = 0;

    static const nrbf::ClassBinding<TimeWidgetData>& Binding();
};

}  // namespace app
