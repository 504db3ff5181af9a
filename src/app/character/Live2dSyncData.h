#pragma once

#include "nrbf/ClassBinding.h"
#include "app/character/CharaArchiveData.h"
#include "app/character/L2dParamData.h"

namespace app {

// Everything the user customised on the character.
struct Live2dSyncData {
    using ParamList = nrbf::List<std::shared_ptr<L2dParamData>>;
    using ParamMap = nrbf::Dictionary<std::int32_t, std::shared_ptr<L2dParamData>>;

    static constexpr const char* Path = "/L2dSyncData.data";
    // Process-wide, never serialised.
    static inline bool ArchiveDirty = false;

    std::shared_ptr<ParamList> DataGroups;
    std::shared_ptr<ParamList> RendererDataGroups;
    std::shared_ptr<ParamList> TextureDataGorup;
    std::shared_ptr<CharaArchiveData> ArchiveData;
    std::shared_ptr<ParamMap> Cache;
    std::shared_ptr<ParamMap> ColorCache;
    std::shared_ptr<ParamMap> TextureCache;
    // A property on the platform: its storage travels under the compiler's backing-field name.
    bool IsDirty = false;

    static const nrbf::ClassBinding<Live2dSyncData>& Binding();
};

}  // namespace app
