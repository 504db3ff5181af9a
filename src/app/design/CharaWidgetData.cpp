/*
 * Stores which file the character widget uses and where it sits, and binds these fields for the
 * record format; UpdateWidget replaces the position object instead of changing it.
 */
#include "app/design/CharaWidgetData.h"

#include <utility>

#include "app/design/ModeDataUtility.h"

namespace app {

void CharaWidgetData::Init(nrbf::String fileName) {
    FileName = std::move(fileName);
}

void CharaWidgetData::UpdateWidget(const engine::Vector3& pos, float scale) {
    LocalPos = ModeDataUtility::ToVec3(pos);
    LocalScale = scale;
}

void CharaWidgetData::Reset() {
    // LocalPos is left alone, so a widget chosen later starts at the old place, at scale 1.
    FileName = nrbf::String();
    LocalScale = 1;
}

const nrbf::ClassBinding<CharaWidgetData>& CharaWidgetData::Binding() {
    static const nrbf::ClassBinding<CharaWidgetData> binding(
        "CharaWidgetData",
        {
            nrbf::Field("FileName", &CharaWidgetData::FileName),
            nrbf::Field("LocalPos", &CharaWidgetData::LocalPos),
            nrbf::Field("LocalScale", &CharaWidgetData::LocalScale),
        });
    return binding;
}

}  // namespace app
