#pragma once

#include "nrbf/ClassBinding.h"

namespace app {

// A position as the records store it.
struct Vec3 {
    Vec3() = default;
    Vec3(float x, float y, float z) : X(x), Y(y), Z(z) {}

    float X = 0;
    float Y = 0;
    float Z = 0;

    static const nrbf::ClassBinding<Vec3>& Binding();
};

}  // namespace app
