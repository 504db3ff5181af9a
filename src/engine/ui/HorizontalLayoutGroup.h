/*
 * Fixes the stacking axis to horizontal and leaves the rest to the base class.
 */
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(LayoutAxis::Horizontal) {}
};

}  // namespace engine
