/*
 * Checks UIUtility::SetCanvasActive on a table of states before and after the call. A group counts
 * as shown from alpha 1 upwards, and it is changed only if that differs from what is asked for.
 */
#include <gtest/gtest.h>

#include "app/shell/UIUtility.h"
#include "engine/ui/CanvasGroup.h"

namespace app {
namespace {

struct GroupState {
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

// The name ends up in the test's name; active is the state asked for.
struct SetCanvasActiveCase {
    const char* name;
    GroupState before;
    bool active;
    GroupState after;
};

class SetCanvasActive : public testing::TestWithParam<SetCanvasActiveCase> {};

TEST_P(SetCanvasActive, LeavesAGroupInTheStateItCountsAsOrSwitchesItFully) {
    const SetCanvasActiveCase& c = GetParam();
    engine::CanvasGroup group;
    group.alpha = c.before.alpha;
    group.interactable = c.before.interactable;
    group.blocksRaycasts = c.before.blocksRaycasts;

    // At alpha 0.999 the group counts as hidden, so asking for shown sets alpha 1 and both flags.
    // At 1.2 it already counts as shown and keeps 1.2, without clamping. At 0.5, asking for hidden
    // leaves it half visible.
    UIUtility::SetCanvasActive(group, c.active);

    // The tolerance is a few rounding steps, far too small to take 0.999 for 1.
    EXPECT_FLOAT_EQ(group.alpha, c.after.alpha);
    EXPECT_EQ(group.interactable, c.after.interactable);
    EXPECT_EQ(group.blocksRaycasts, c.after.blocksRaycasts);
}

// A half-faded group counts as hidden, and a shown group keeps whatever
// input flags it had: only a change of the shown state touches the flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetCanvasActive,
    testing::Values(
        SetCanvasActiveCase{"HalfFadedHiddenStaysAsItIs", {0.5f, true, false}, false, {0.5f, true, false}},
        SetCanvasActiveCase{"HalfFadedShownBecomesFullyVisible", {0.5f, false, false}, true, {1, true, true}},
        SetCanvasActiveCase{"HiddenShown", {0, false, false}, true, {1, true, true}},
        SetCanvasActiveCase{"ShownHidden", {1, true, true}, false, {0, false, false}},
        SetCanvasActiveCase{"ShownAgainKeepsItsFlags", {1, false, true}, true, {1, false, true}},
        SetCanvasActiveCase{"HiddenAgainKeepsItsFlags", {0, true, true}, false, {0, true, true}},
        SetCanvasActiveCase{"AlphaAboveOneCountsAsShown", {1.2f, true, true}, true, {1.2f, true, true}},
        SetCanvasActiveCase{"AlmostOpaqueCountsAsHidden", {0.999f, true, true}, true, {1, true, true}}),
    [](const testing::TestParamInfo<SetCanvasActiveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
