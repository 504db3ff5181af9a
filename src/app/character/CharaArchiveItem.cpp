/*
 * Binds a profile line's caption and text to their field names in the record, through one binding
 * built on first use.
 */
#include "app/character/CharaArchiveItem.h"

namespace app {

const nrbf::ClassBinding<CharaArchiveItem>& CharaArchiveItem::Binding() {
    static const nrbf::ClassBinding<CharaArchiveItem> binding(
        "CharaArchiveItem",
        {
            nrbf::Field("TitleName", &CharaArchiveItem::TitleName),
            nrbf::Field("Content", &CharaArchiveItem::Content),
        });
    return binding;
}

}  // namespace app
