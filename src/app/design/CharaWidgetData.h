#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/Vec3.h"

namespace app {

// The character widget of a design.
struct CharaWidgetData {
    nrbf::String FileName;
    std::shared_ptr<Vec3> LocalPos;
    float LocalScale = 0;

    static const nrbf::ClassBinding<CharaWidgetData>& Binding();
};

}  // namespace app
