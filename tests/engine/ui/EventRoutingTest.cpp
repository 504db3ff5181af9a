/*
 * Drives simulated touches through the UI and checks which object receives them and whether they
 * end as a click, a drag or nothing. A test builds overlapping objects, calls Step so that the
 * scene is up to date, then presses, moves and releases at pixel positions. Click counters on
 * buttons show who won a press, and the Recorder component shows the exact order of handler calls.
 * The cases cover draw order, canvas sorting, masks, nested canvas groups, the drag threshold and
 * button tints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// Records the pointer events it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// The Image gives the button something a press can hit. The listener holds a reference to the
// caller's counter, so that variable must live as long as clicks can arrive.
class EventRouting : public UIFixture {
protected:
    Button& MakeButton(const std::string& name, Rect pixels, Transform* parent, int& clicks) {
        GameObject& object = Ui(name, pixels, parent);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(EventRouting, PressGoesToTheTopMostTarget) {
    int below = 0, above = 0;
    // Below covers 20 to 120 on both axes and Above 60 to 160, so (80, 80) lies in both and (30,
    // 30) in the lower one alone.
    MakeButton("Below", {20, 20, 100, 100}, nullptr, below);
    MakeButton("Above", {60, 60, 100, 100}, nullptr, above);
    Step();

    Tap({80, 80});  // both cover it: the later sibling draws on top
    Tap({30, 30});  // only the lower one
    Tap({200, 300});  // neither
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(EventRouting, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
    int front = 0, back = 0;
    GameObject& other = scene().CreateGameObject("Front", nullptr, TransformKind::Rect);
    Canvas& frontCanvas = other.AddComponent<Canvas>();
    frontCanvas.worldCamera = Ref<Camera>(*camera);
    // BackButton is created after FrontButton, so picking the newest button would give the wrong
    // winner; the sorting order has to decide before the order inside a canvas does.
    frontCanvas.sortingOrder = 5;
    MakeButton("FrontButton", {0, 0, 100, 100}, &other.transform(), front);
    MakeButton("BackButton", {0, 0, 100, 100}, nullptr, back);
    Step();

    Tap({50, 50});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
}

TEST_F(EventRouting, GraphicsThatAreNotRaycastTargetsLetPressesThrough) {
    int clicks = 0;
    MakeButton("Button", {0, 0, 100, 100}, nullptr, clicks);
    // The label comes later and covers the whole button, so it would take the press if it were a
    // raycast target.
    Ui("Label", {0, 0, 100, 100}).AddComponent<Image>().raycastTarget = false;
    Step();
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, MaskedChildrenCannotBeHitOutsideTheMask) {
    int clicks = 0;
    GameObject& viewport = Ui("Viewport", {0, 0, 100, 100});
    viewport.AddComponent<RectMask2D>();
    // The row spans y 50 to 200, but the viewport ends at 100, so only its part from 50 to 100 can
    // be hit.
    MakeButton("Row", {0, 50, 100, 150}, &viewport.transform(), clicks);
    Step();
    Tap({50, 150});  // on the row, outside the viewport
    EXPECT_EQ(clicks, 0);
    Tap({50, 75});
    EXPECT_EQ(clicks, 1);
}

// The outer flags belong to the parent group and the inner ones to the group directly above the
// button. The expected values are click counts for the covering button and the one beneath it.
struct GroupCase {
    const char* name;
    bool outerInteractable, outerBlocks;
    bool innerInteractable, innerBlocks;
    bool innerIgnoresParents;
    int expectedTop, expectedBottom;
};

class GroupRouting : public EventRouting, public testing::WithParamInterface<GroupCase> {};

// A button under two nested groups covers another button that has none.
TEST_P(GroupRouting, GroupsDecideWhetherThePressArrives) {
    const GroupCase& c = GetParam();
    int top = 0, bottom = 0;
    MakeButton("Bottom", {0, 0, 100, 100}, nullptr, bottom);
    // Neither group object has a graphic of its own, so a press can only land on one of the two
    // buttons.
    GameObject& outer = Ui("OuterCanvas", {0, 0, 240, 400});
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.interactable = c.outerInteractable;
    outerGroup.blocksRaycasts = c.outerBlocks;
    GameObject& inner = Ui("InnerCanvas", {0, 0, 240, 400}, &outer.transform());
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.interactable = c.innerInteractable;
    innerGroup.blocksRaycasts = c.innerBlocks;
    innerGroup.ignoreParentGroups = c.innerIgnoresParents;
    MakeButton("Top", {0, 0, 100, 100}, &inner.transform(), top);
    Step();

    Tap({50, 50});
    EXPECT_EQ(top, c.expectedTop);
    EXPECT_EQ(bottom, c.expectedBottom);
}

// A flag that is off in either group counts as off for the button, unless the inner group ignores
// its parents. When both flags are off, as in HiddenWindow, not blocking decides and the press
// reaches the button below. IgnoringParentsKeepsOwnFlags shows that ignoring parents drops the
// outer flags but never the group's own.
INSTANTIATE_TEST_SUITE_P(
    Combinations, GroupRouting,
    testing::Values(GroupCase{"AllOn", true, true, true, true, false, 1, 0},
                    // Not blocking: the press passes through to what lies below.
                    GroupCase{"OuterNotBlocking", true, false, true, true, false, 0, 1},
                    GroupCase{"InnerNotBlocking", true, true, true, false, false, 0, 1},
                    // Blocking but not interactable: the press is swallowed.
                    GroupCase{"OuterNotInteractable", false, true, true, true, false, 0, 0},
                    GroupCase{"InnerNotInteractable", true, true, false, true, false, 0, 0},
                    GroupCase{"HiddenWindow", false, false, true, true, false, 0, 1},
                    GroupCase{"IgnoringParentsRestoresInput", false, false, true, true, true, 1, 0},
                    GroupCase{"IgnoringParentsKeepsOwnFlags", true, true, false, true, true, 0, 0}),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST_F(EventRouting, NonInteractableButtonSwallowsWithoutClicking) {
    int below = 0, above = 0;
    MakeButton("Below", {0, 0, 100, 100}, nullptr, below);
    // The button on top still catches the press although it cannot click, so nothing falls through
    // to the one below.
    MakeButton("Above", {0, 0, 100, 100}, nullptr, above).interactable = false;
    Step();
    Tap({50, 50});
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0);
}

// The distance is in pixels along x from the press point.
struct MoveCase {
    const char* name;
    float distance;
    bool clicks;
};

class ClickOrDrag : public EventRouting, public testing::WithParamInterface<MoveCase> {};

// The target is 200 px wide and the longest move ends at x = 110, so the finger stays on it and
// distance alone decides. Crossing the threshold yields both begin and drag from a single move. On
// release, up arrives before end, and no click follows a drag.
TEST_P(ClickOrDrag, MovingPastTheThresholdTurnsAClickIntoADrag) {
    const MoveCase& c = GetParam();
    GameObject& target = Ui("Target", {0, 0, 200, 200});
    target.AddComponent<Image>();
    Recorder& recorder = target.AddComponent<Recorder>();
    Step();

    Press({50, 50});
    MoveTo({50 + c.distance, 50});
    Release({50 + c.distance, 50});
    const std::vector<std::string> expected =
        c.clicks ? std::vector<std::string>{"down", "up", "click"}
                 : std::vector<std::string>{"down", "begin", "drag", "up", "end"};
    EXPECT_EQ(recorder.events, expected);
}

// The threshold itself already counts as a drag: 9 px still clicks, 10 px does not.
INSTANTIATE_TEST_SUITE_P(Threshold, ClickOrDrag,
                         testing::Values(MoveCase{"Still", 0, true}, MoveCase{"JustUnder", 9, true},
                                         MoveCase{"AtThreshold", 10, false}, MoveCase{"Far", 60, false}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(EventRouting, ReleasingOverAnotherTargetIsNoClick) {
    int first = 0, second = 0;
    MakeButton("First", {0, 0, 100, 100}, nullptr, first);
    MakeButton("Second", {0, 100, 100, 100}, nullptr, second);
    // The move covers 100 px, so the threshold must be larger than that; otherwise the drag would
    // suppress the click and the test would pass for the wrong reason.
    events->pixelDragThreshold = 1000;  // no drag, only the target changes
    Step();
    Press({50, 50});
    MoveTo({50, 150});
    Release({50, 150});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(EventRouting, CancelledTouchIsNoClick) {
    int clicks = 0;
    MakeButton("Button", {0, 0, 100, 100}, nullptr, clicks);
    Step();
    Press({50, 50});
    // The finger never leaves the button, so a normal release here would have clicked; ending by
    // cancel must not.
    Input::InjectTouchCancel(0);
    Step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventRouting, PressingAButtonTintsItUntilRelease) {
    int clicks = 0;
    Button& button = MakeButton("Button", {0, 0, 100, 100}, nullptr, clicks);
    Step();
    Press({50, 50});
    EXPECT_EQ(button.targetGraphic->tintColor(), button.colors.pressedColor);
    Release({50, 50});
    // A pressed button stays selected after the release, so it shows the selected tint rather than
    // the normal one.
    EXPECT_EQ(button.targetGraphic->tintColor(), button.colors.selectedColor);
    button.interactable = false;
    // Changing the flag does not have to recolour the graphic at once; the tint is checked after
    // the next Step.
    Step();
    EXPECT_EQ(button.targetGraphic->tintColor(), button.colors.disabledColor);
}

}  // namespace
}  // namespace engine
