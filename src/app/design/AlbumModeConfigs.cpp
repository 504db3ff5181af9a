#include "app/design/AlbumModeConfigs.h"

namespace app {

const nrbf::ClassBinding<AlbumModeConfigs>& AlbumModeConfigs::Binding() {
    static const nrbf::ClassBinding<AlbumModeConfigs> binding(
        "AlbumModeConfigs",
        {
            nrbf::Field("AllModeDatas", &AlbumModeConfigs::AllModeDatas),
            nrbf::Field("ConfigMap", &AlbumModeConfigs::ConfigMap),
            nrbf::Field("CurModeGroupIndex", &AlbumModeConfigs::CurModeGroupIndex),
        });
    return binding;
}

}  // namespace app
