/*
 * Copies a colour into an entry and binds the entry's fields for the record. All seven fields are
 * bound whichever kind of customisation the entry holds, and the binding is built once, on first
 * use.
 */
#include "app/character/L2dParamData.h"

namespace app {

// Index, Value and the texture fields stay as they were.
void L2dParamData::UpdateColorValue(const engine::Color& color) {
    R = color.r;
    G = color.g;
    B = color.b;
}

const nrbf::ClassBinding<L2dParamData>& L2dParamData::Binding() {
    static const nrbf::ClassBinding<L2dParamData> binding(
        "L2dParamData",
        {
            nrbf::Field("Index", &L2dParamData::Index),
            nrbf::Field("Value", &L2dParamData::Value),
            nrbf::Field("R", &L2dParamData::R),
            nrbf::Field("G", &L2dParamData::G),
            nrbf::Field("B", &L2dParamData::B),
            nrbf::Field("TextureFileName", &L2dParamData::TextureFileName),
            nrbf::Field("LoadExtra", &L2dParamData::LoadExtra),
        });
    return binding;
}

}  // namespace app
