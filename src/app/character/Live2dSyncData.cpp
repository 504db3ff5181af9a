#include "app/character/Live2dSyncData.h"

namespace app {

const nrbf::ClassBinding<Live2dSyncData>& Live2dSyncData::Binding() {
    static const nrbf::ClassBinding<Live2dSyncData> binding(
        "Live2dSyncData",
        {
            nrbf::Field("DataGroups", &Live2dSyncData::DataGroups),
            nrbf::Field("RendererDataGroups", &Live2dSyncData::RendererDataGroups),
            nrbf::Field("TextureDataGorup", &Live2dSyncData::TextureDataGorup),
            nrbf::Field("ArchiveData", &Live2dSyncData::ArchiveData),
            nrbf::Field("Cache", &Live2dSyncData::Cache),
            nrbf::Field("ColorCache", &Live2dSyncData::ColorCache),
            nrbf::Field("TextureCache", &Live2dSyncData::TextureCache),
            nrbf::Field("<IsDirty>k__BackingField", &Live2dSyncData::IsDirty),
        });
    return binding;
}

}  // namespace app
