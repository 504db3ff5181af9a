/*
 * Derives how many floats one key form holds from the deformer's type and, for a warp, its grid.
 */
#include "charmodel/Deformer.h"

namespace charmodel {

int Deformer::formSize() const {
    switch (type) {
    case DeformerType::Translate:
    case DeformerType::Scale:
        return 2;
    case DeformerType::Rotate:
    case DeformerType::Opacity:
        return 1;
    case DeformerType::Warp:
        return 2 * (warpColumns + 1) * (warpRows + 1);
    }
    return 0;
}

}  // namespace charmodel
