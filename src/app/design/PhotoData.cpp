/*
 * Binds the fields of a photo entry to their record names; the names are separate strings, so
 * renaming a member does not change the name used in the record.
 */
#include "app/design/PhotoData.h"

namespace app {

const nrbf::ClassBinding<PhotoData>& PhotoData::Binding() {
    static const nrbf::ClassBinding<PhotoData> binding(
        "PhotoData",
        {
            nrbf::Field("IsVideo", &PhotoData::IsVideo),
            nrbf::Field("FileName", &PhotoData::FileName),
            nrbf::Field("Width", &PhotoData::Width),
            nrbf::Field("Height", &PhotoData::Height),
            nrbf::Field("LocalPos", &PhotoData::LocalPos),
            nrbf::Field("LocalScale", &PhotoData::LocalScale),
        });
    return binding;
}

}  // namespace app
