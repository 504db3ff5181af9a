#pragma once

#include "engine/core/Math.h"
#include "nrbf/ClassBinding.h"

namespace app {

// One customised entry of the character: a parameter value, a drawable colour or a texture.
struct L2dParamData {
    std::int32_t Index = 0;
    float Value = 0;
    float R = 0;
    float G = 0;
    float B = 0;
    nrbf::String TextureFileName;
    bool LoadExtra = false;

    // Colours are kept without alpha; they are always re-applied opaque.
    void UpdateColorValue(const engine::Color& color);

    static const nrbf::ClassBinding<L2dParamData>& Binding();
};

}  // namespace app
