/*
 * Checks how a slider turns touches and setter calls into a value, and which of those changes it
 * reports. MakeSlider() builds the track, fill and handle and wires a listener that appends to
 * `reported`, which the tests read as the history of notifications. Tests that set a starting
 * value first clear that history, so that only the touches are judged. A Step() before the first
 * touch lets the slider take its place on screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// A 200 px track from x = 20 to x = 220 (or y = 100 to 300 when vertical), with a
// fill and a 20 px handle.
class SliderFixture : public UIFixture {
protected:
    Slider& MakeSlider(SliderDirection direction) {
        const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
        GameObject& object = Ui("Slider", vertical ? Rect{100, 100, 20, 200} : Rect{20, 100, 200, 20});
        object.AddComponent<Image>();
        Slider& slider = object.AddComponent<Slider>();
        GameObject& fill = Ui("Fill", {0, 0, 0, 0}, &object.transform());
        // Touches must pass through the fill to reach the track below it.
        fill.AddComponent<Image>().raycastTarget = false;
        RectTransform& fillRect = *fill.rectTransform();
        // With no size of its own, the fill is sized by its anchors alone, which the slider moves
        // with the value.
        fillRect.sizeDelta = Vector2{0, 0};
        GameObject& handle = Ui("Handle", {0, 0, 20, 20}, &object.transform());
        handle.AddComponent<Image>();
        RectTransform& handleRect = *handle.rectTransform();
        // The centred pivot puts the middle of the handle, not its corner, on the value.
        handleRect.pivot = handleRect.anchorMin = handleRect.anchorMax = Vector2{0.5f, 0.5f};
        slider.fillRect = Ref<RectTransform>(fillRect);
        slider.handleRect = Ref<RectTransform>(handleRect);
        slider.SetDirection(direction);
        slider.onValueChanged.AddListener([this](float value) { reported.push_back(value); });
        return slider;
    }

    std::vector<float> reported;
};

struct SliderCase {
    const char* name;
    SliderDirection direction;
    float min, max;
    bool whole;
    float along;  // pixels from the start of the track where the finger ends
    // along / 200 of the way from min to max, clamped and then rounded if whole. Range: -10 + 40 *
    // 150 / 200 = 20. WholeNumbersRound: 10 * 63 / 200 = 3.15, so 3.
    float expected;
};

class SliderDrag : public SliderFixture, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderDrag, ValueFollowsTheFinger) {
    const SliderCase& c = GetParam();
    Slider& slider = MakeSlider(c.direction);
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    // Puts the handle at the start of the track, well away from the press at 100 px.
    slider.SetValueWithoutNotify(c.min);
    Step();
    reported.clear();

    // Turns a distance along the track into a screen point, measured from the end where the value
    // is min. Distances below 0 or above 200 give points off the track, as the two clamping cases
    // need.
    auto point = [&](float along) {
        switch (c.direction) {
        case SliderDirection::LeftToRight: return Vector2{20 + along, 110};
        case SliderDirection::RightToLeft: return Vector2{220 - along, 110};
        case SliderDirection::BottomToTop: return Vector2{110, 100 + along};
        case SliderDirection::TopToBottom: break;
        }
        return Vector2{110, 300 - along};
    };
    // Start on the track away from the handle, drag to the end point.
    Drag(point(100), point(c.along));
    EXPECT_FLOAT_EQ(slider.value(), c.expected);
    // Stops here when nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_FLOAT_EQ(reported.back(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SliderDrag,
    testing::Values(SliderCase{"Quarter", SliderDirection::LeftToRight, 0, 1, false, 50, 0.25f},
                    SliderCase{"Range", SliderDirection::LeftToRight, -10, 30, false, 150, 20},
                    SliderCase{"WholeNumbersRound", SliderDirection::LeftToRight, 0, 10, true, 63, 3},
                    SliderCase{"PastTheEndClampsToMax", SliderDirection::LeftToRight, 0, 5, false, 400, 5},
                    SliderCase{"BeforeTheStartClampsToMin", SliderDirection::LeftToRight, 2, 5, false, -80, 2},
                    SliderCase{"RightToLeft", SliderDirection::RightToLeft, 0, 1, false, 150, 0.75f},
                    SliderCase{"BottomToTop", SliderDirection::BottomToTop, 0, 100, false, 20, 10},
                    SliderCase{"TopToBottomWhole", SliderDirection::TopToBottom, 0, 4, true, 160, 3}),
    [](const testing::TestParamInfo<SliderCase>& info) { return info.param.name; });

TEST_F(SliderFixture, ClickOnTheTrackJumpsThere) {
    Slider& slider = MakeSlider(SliderDirection::LeftToRight);
    Step();
    Tap({170, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // One entry exactly: the press reports the jump, and the release at the same point adds
    // nothing.
    EXPECT_EQ(reported, std::vector<float>{0.75f});
    // The fill reaches the value and the handle sits on it.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.75f);
}

TEST_F(SliderFixture, GrabbingTheHandleDoesNotMoveIt) {
    Slider& slider = MakeSlider(SliderDirection::LeftToRight);
    // Half of the 200 px track puts the handle's centre at 120, so it covers 110 to 130.
    slider.SetValue(0.5f);
    Step();
    reported.clear();
    Press({125, 110});  // 5 px right of the handle's centre at 120
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    MoveTo({145, 110});
    MoveTo({165, 110});
    Release({165, 110});
    // The 5 px between finger and centre is kept during the drag: the centre ends at 160, and (160
    // - 20) / 200 = 0.7.
    EXPECT_FLOAT_EQ(slider.value(), 0.7f);
}

TEST_F(SliderFixture, SettingValuesClampsAndReportsOnlyChanges) {
    Slider& slider = MakeSlider(SliderDirection::LeftToRight);
    slider.SetMaxValue(10);
    slider.SetValue(12);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    slider.SetValue(10);
    slider.SetValueWithoutNotify(4);
    // The braces make a vector holding the single value 10, not ten zeros. Only the clamped 12 was
    // reported; the repeated 10 changed nothing and the 4 was set silently.
    EXPECT_EQ(reported, std::vector<float>{10});
    // Lowering the maximum pulls the value in.
    slider.SetMaxValue(3);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
}

TEST_F(SliderFixture, RangeGivenUpsideDownStillClamps) {
    Slider& slider = MakeSlider(SliderDirection::LeftToRight);
    // With min 5 and max 1 the value still stays between the smaller and the larger of the two, so
    // 9 becomes 5 and -3 becomes 1.
    slider.SetMinValue(5);
    slider.SetMaxValue(1);
    slider.SetValue(9);
    EXPECT_FLOAT_EQ(slider.value(), 5);
    slider.SetValue(-3);
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(SliderFixture, NonInteractableSliderIgnoresDrags) {
    Slider& slider = MakeSlider(SliderDirection::LeftToRight);
    slider.interactable = false;
    Step();
    // This path crosses most of the track, so an active slider would change its value and report
    // it.
    Drag({40, 110}, {200, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0);
    EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace engine
