#pragma once

#include "nrbf/ClassBinding.h"
#include "app/character/CharaArchiveItem.h"

namespace app {

// The character profile, in display order.
struct CharaArchiveData {
    std::shared_ptr<nrbf::List<std::shared_ptr<CharaArchiveItem>>> DataGroup;

    static const nrbf::ClassBinding<CharaArchiveData>& Binding();
};

}  // namespace app
