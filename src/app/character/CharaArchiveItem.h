#pragma once

#include "nrbf/ClassBinding.h"

namespace app {

// One line of the character profile.
struct CharaArchiveItem {
    nrbf::String TitleName;
    nrbf::String Content;

    static const nrbf::ClassBinding<CharaArchiveItem>& Binding();
};

}  // namespace app
