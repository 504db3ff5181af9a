#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/PhotoData.h"

namespace app {

// One slot of a design.
struct AlbumModeData {
    float CarouselInterval = 2;
    bool VideoCompleted = false;
    bool VideoMute = false;
    std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> Photos;

    static const nrbf::ClassBinding<AlbumModeData>& Binding();
};

}  // namespace app
