#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/Vec3.h"

namespace app {

// One photo or video placed in a slot.
struct PhotoData {
    bool IsVideo = false;
    nrbf::String FileName;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::shared_ptr<Vec3> LocalPos;
    float LocalScale = 0;

    static const nrbf::ClassBinding<PhotoData>& Binding();
};

}  // namespace app
