#include "charmodel/Motion.h"

namespace charmodel {
float Motion::Curve::Sample(float time) const {
    (void)time;
    return 0;
}
}  // namespace charmodel
