/*
 * Drives a scroll view with injected touches and checks where its content ends up. The fixture
 * builds the view and runs one frame, and each test then sets the movement rules it needs before
 * touching. The content's anchored y is the shared measure: 0 shows the top, and 600 - 200 = 400
 * shows the bottom. The normalized position runs the other way, from 1 at the top to 0 at the
 * bottom.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// A 200 x 200 viewport at (20, 100) over a 200 x 600 content hung from its top.
class ScrollFixture : public UIFixture {
protected:
    ScrollFixture() {
        GameObject& view = Ui("Scroll", {20, 100, 200, 200});
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& list = Ui("Content", {0, 0, 200, 600}, &view.transform());
        content = list.rectTransform();
        // Ui() anchors to the bottom-left corner; moving anchors and pivot to the top-left makes y
        // the distance scrolled down from the top.
        content->anchorMin = content->anchorMax = content->pivot = Vector2{0, 1};
        content->anchoredPosition = Vector2{0, 0};
        scroll->content = Ref<RectTransform>(*content);
        scroll->horizontal = false;
        Step();
    }

    // Starts a drag at from (the drag begins 20 px further along), then moves by
    // `by` beyond that point and holds there; returns where the finger is.
    Vector2 DragBy(Vector2 from, Vector2 by) {
        Press(from);
        // The first 20 px only start the drag and do not move the content, so callers can expect a
        // shift of exactly `by`. They go the same way as `by` vertically.
        const Vector2 begin = from + Vector2{0, by.y >= 0 ? 20.0f : -20.0f};
        MoveTo(begin);
        MoveTo(begin + by);
        return begin + by;
    }

    float y() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollFixture, ClampedContentStopsAtItsEnds) {
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Release(DragBy({120, 120}, {0, 100}));
    EXPECT_FLOAT_EQ(y(), 100);
    // From y = 100 this asks for 1100, and the clamp holds it at 400.
    const Vector2 up = DragBy({120, 110}, {0, 1000});
    EXPECT_FLOAT_EQ(y(), 400);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Release(up);
    DragBy({120, 290}, {0, -1000});
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollFixture, ElasticEndGivesLessThanTheFingerAndSpringsBack) {
    scroll->inertia = false;
    const Vector2 finger = DragBy({120, 250}, {0, -100});  // pull down past the top
    const float overshoot = -y();
    EXPECT_GT(overshoot, 0);
    EXPECT_LT(overshoot, 100);
    // The finger pulls 100 px past the end of a 200 px view, and the content must follow by the
    // damped amount.
    EXPECT_NEAR(overshoot, ScrollRect::RubberDelta(100, 200), 0.01f);
    Release(finger);
    Step(60);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollFixture, FlickKeepsMovingThenStops) {
    scroll->movementType = MovementType::Clamped;
    Press({120, 110});
    MoveTo({120, 130});
    MoveTo({120, 160});
    MoveTo({120, 190});
    Release({120, 190});
    // Release() has already run one frame, so the check below needs movement in the frames after
    // it.
    const float atRelease = y();
    Step(3);
    EXPECT_GT(y(), atRelease);
    Step(300);
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    EXPECT_LE(y(), 400);
}

TEST_F(ScrollFixture, NormalizedPositionMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    // 400 * (1 - 0.25) = 300.
    EXPECT_FLOAT_EQ(y(), 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollFixture, ContentShorterThanTheViewStaysAtTheTop) {
    content->sizeDelta = Vector2{200, 100};
    scroll->inertia = false;
    Release(DragBy({120, 150}, {0, 80}));
    Step(60);
    EXPECT_NEAR(y(), 0, 0.5f);
}

TEST_F(ScrollFixture, DisabledAxisDoesNotMove) {
    // Without limits at the ends, only the disabled horizontal axis can hold x at 0.
    scroll->movementType = MovementType::Unrestricted;
    Press({100, 150});
    MoveTo({130, 150});
    MoveTo({180, 150});
    Release({180, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);
}

TEST_F(ScrollFixture, RowButtonsClickOnTapButNotWhenScrolled) {
    int clicks = 0;
    // The content's bottom is at screen y 300 - 600 = -300, which puts the row at 200 to 300, the
    // top of the view.
    GameObject& row = Ui("Row", {0, 500, 200, 100}, &content->transform());
    row.AddComponent<Image>();
    row.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Step();
    Tap({120, 250});
    EXPECT_EQ(clicks, 1);
    Press({120, 250});
    // The finger is still over the row at 230, so the missing click comes from the drag and not
    // from leaving the button.
    MoveTo({120, 230});
    Release({120, 230});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
