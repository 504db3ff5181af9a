#include "app/design/AlbumModeData.h"

namespace app {

const nrbf::ClassBinding<AlbumModeData>& AlbumModeData::Binding() {
    static const nrbf::ClassBinding<AlbumModeData> binding(
        "AlbumModeData",
        {
            nrbf::Field("CarouselInterval", &AlbumModeData::CarouselInterval),
            nrbf::Field("VideoCompleted", &AlbumModeData::VideoCompleted),
            nrbf::Field("VideoMute", &AlbumModeData::VideoMute),
            nrbf::Field("Photos", &AlbumModeData::Photos),
        });
    return binding;
}

}  // namespace app
