/*
 * Compares the rectangle with its content's preferred size, one axis at a time, and resizes only
 * the axes set to fit.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

bool ContentSizeFitter::Fit() {
    RectTransform* rect = RectOf(*this);
    if (!rect || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return false;
    bool changed = false;
    // Width first: a text's preferred height depends on it.
    if (horizontalFit == FitMode::PreferredSize) {
        const float width = LayoutUtility::GetPreferredSize(*rect).x;
        // The tolerance keeps rounding noise from counting as a change, so a settled rectangle
        // reports false.
        if (std::fabs(width - rect->rect().width) > 0.001f) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
            changed = true;
        }
    }
    if (verticalFit == FitMode::PreferredSize) {
        // Asked for only after the width is applied, so wrapped text is measured at its new width.
        const float height = LayoutUtility::GetPreferredSize(*rect).y;
        if (std::fabs(height - rect->rect().height) > 0.001f) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
            changed = true;
        }
    }
    return changed;
}

}  // namespace engine
