#pragma once

#include "engine/core/Component.h"

namespace engine {

// Overrides what layout groups and size fitters read from an object. A negative
// size leaves that axis to the object's content.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

}  // namespace engine
