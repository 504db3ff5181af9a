#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle to its content's preferred size (a layout group's or a text's).
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Returns whether the size changed.
    bool Fit();
};

}  // namespace engine
