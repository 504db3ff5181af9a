#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/Vec3.h"
#include "engine/core/Math.h"

namespace app {

// The clock widget of a design.
struct TimeWidgetData {
    nrbf::String FileName;
    std::shared_ptr<Vec3> LocalPos;
    float LocalScale = 0;

    void Init(nrbf::String fileName);
    void UpdateWidget(const engine::Vector3& pos, float scale);
    // No widget chosen any more; the place it had is kept for the next one.
    void Reset();

    static const nrbf::ClassBinding<TimeWidgetData>& Binding();
};

}  // namespace app
