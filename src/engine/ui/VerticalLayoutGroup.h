/*
 * Fixes the shared layout base to the vertical axis at construction; all other behaviour is
 * inherited.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(LayoutAxis::Vertical) {}
};

}  // namespace engine
