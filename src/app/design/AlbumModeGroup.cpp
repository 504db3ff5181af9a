#include "app/design/AlbumModeGroup.h"

namespace app {

const nrbf::ClassBinding<AlbumModeGroup>& AlbumModeGroup::Binding() {
    static const nrbf::ClassBinding<AlbumModeGroup> binding(
        "AlbumModeGroup",
        {
            nrbf::Field("ModeFileName", &AlbumModeGroup::ModeFileName),
            nrbf::Field("DataGroup", &AlbumModeGroup::DataGroup),
            nrbf::Field("BgData", &AlbumModeGroup::BgData),
            nrbf::Field("TextTag", &AlbumModeGroup::TextTag),
            nrbf::Field("TimeWidget", &AlbumModeGroup::TimeWidget),
            nrbf::Field("CharaWidget", &AlbumModeGroup::CharaWidget),
            nrbf::Field("Count", &AlbumModeGroup::Count),
        });
    return binding;
}

}  // namespace app
