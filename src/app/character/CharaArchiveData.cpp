/*
 * Binds the profile's list to its field name in the record; the binding is built once, on first
 * use.
 */
#include "app/character/CharaArchiveData.h"

namespace app {

const nrbf::ClassBinding<CharaArchiveData>& CharaArchiveData::Binding() {
    static const nrbf::ClassBinding<CharaArchiveData> binding(
        "CharaArchiveData",
        {
            nrbf::Field("DataGroup", &CharaArchiveData::DataGroup),
        });
    return binding;
}

}  // namespace app
