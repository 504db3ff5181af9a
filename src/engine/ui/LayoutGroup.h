#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutCalculator.h"

namespace engine {

class RectTransform;

// Places its active children. The children are moved again only when an input of
// the layout changed: the settings, the group's size, the set of children or a
// size a child asks for.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Returns whether the children were placed again.
    bool RebuildIfChanged();
    // Forces the next RebuildIfChanged to place the children.
    void SetDirty() { forced_ = true; }
    // The size the group needs for its children.
    Vector2 PreferredSize();
    std::uint64_t rebuildCount() const { return rebuilds_; }

protected:
    // What the child asks for on each axis.
    virtual Vector2 RequestedSize(RectTransform& child) = 0;
    virtual std::vector<LayoutSlot> Arrange(Vector2 area, const std::vector<Vector2>& requested) = 0;
    virtual Vector2 PreferredFor(const std::vector<Vector2>& requested, float width) = 0;
    // The group's own settings, for change detection.
    virtual void AppendSettings(std::vector<float>& inputs) const = 0;

private:
    void CollectChildren(std::vector<RectTransform*>& children);
    static void Place(RectTransform& child, const LayoutSlot& slot);

    std::vector<RectTransform*> children_;
    std::vector<Vector2> requested_;
    std::vector<float> inputs_;
    std::vector<float> lastInputs_;
    std::vector<RectTransform*> lastChildren_;
    bool forced_ = true;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
