#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/AlbumModeGroup.h"

namespace app {

// Every published design and the one last published.
struct AlbumModeConfigs {
    static constexpr const char* FilePath = "/AlbumModeGroupData.data";

    std::shared_ptr<nrbf::List<std::shared_ptr<AlbumModeGroup>>> AllModeDatas;
    std::shared_ptr<nrbf::Dictionary<nrbf::String, std::shared_ptr<AlbumModeGroup>>> ConfigMap;
    std::int32_t CurModeGroupIndex = 0;

    static const nrbf::ClassBinding<AlbumModeConfigs>& Binding();
};

}  // namespace app
