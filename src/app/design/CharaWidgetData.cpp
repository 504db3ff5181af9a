#include "app/design/CharaWidgetData.h"

namespace app {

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
