/*
 * Checks how a 9:16 frame is fitted into a drawable and how window points are mapped into it.
 * Sizes come in two units, drawable pixels and window points, which differ on HiDPI screens. The
 * first test checks the viewport and scale, and the second uses both to convert points.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

constexpr float Portrait = 9.0f / 16.0f;

struct LetterboxCase {
    const char* name;
    int drawableWidth, drawableHeight;
    int windowWidth, windowHeight;
    RectInt viewport;
    // Drawable size over window size, kept per axis because rounding can make the two differ, as
    // with 608 / 405 against 1.5.
    Vector2 pixelsPerPoint;
};

void PrintTo(const LetterboxCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderLetterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(RenderLetterbox, FitsTheFrameCentredInDrawablePixels)
{
    const LetterboxCase& c = GetParam();
    const Letterbox box(c.drawableWidth, c.drawableHeight, c.windowWidth, c.windowHeight, Portrait);
    EXPECT_EQ(box.viewport(), c.viewport);
    EXPECT_FLOAT_EQ(box.pixelsPerPoint().x, c.pixelsPerPoint.x);
    EXPECT_FLOAT_EQ(box.pixelsPerPoint().y, c.pixelsPerPoint.y);
}

// The side that does not limit the frame is rounded to the nearest pixel, while the offset is
// rounded down. For 1920x1080 the width is 607.5, so 608, and x is (1920 - 608) / 2 = 656. For
// 800x720 the offset 197.5 becomes 197. The zero size expects a scale of 1, as there is nothing to
// divide by.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderLetterbox,
    ::testing::Values(
        LetterboxCase{"exact", 405, 720, 405, 720, {0, 0, 405, 720}, {1, 1}},
        LetterboxCase{"wide", 800, 720, 800, 720, {197, 0, 405, 720}, {1, 1}},
        LetterboxCase{"tall", 405, 900, 405, 900, {0, 90, 405, 720}, {1, 1}},
        LetterboxCase{"landscape_screen", 1920, 1080, 1920, 1080, {656, 0, 608, 1080}, {1, 1}},
        // HiDPI: the frame gets the drawable's pixels, not the window's points.
        LetterboxCase{"hidpi_2x", 810, 1440, 405, 720, {0, 0, 810, 1440}, {2, 2}},
        LetterboxCase{"hidpi_2x_wide", 1600, 1440, 800, 720, {395, 0, 810, 1440}, {2, 2}},
        LetterboxCase{"hidpi_1_5x_tall", 608, 1350, 405, 900, {0, 134, 608, 1081}, {608.0f / 405, 1.5f}},
        // A window squeezed to nothing still gets a one-pixel frame.
        LetterboxCase{"zero_size", 0, 0, 0, 0, {0, 0, 1, 1}, {1, 1}},
        LetterboxCase{"one_pixel_high", 300, 1, 300, 1, {149, 0, 1, 1}, {1, 1}}),
    [](const ::testing::TestParamInfo<LetterboxCase>& info) { return std::string(info.param.name); });

TEST(RenderLetterboxPoints, WindowPointsBecomeFramePixelsFromTheBottomLeft)
{
    struct Case {
        const char* name;
        Letterbox box;
        Vector2 point;
        Vector2 frame;
    };
    // A point is scaled to pixels, shifted by the viewport corner, and its y is flipped. On the 2x
    // screen (100, 200) becomes (200, 400), then y = 1440 - 400 = 1040. Points on a bar are not
    // clamped: 100 - 197 gives -97.
    const Case cases[] = {
        {"no bars, top-left", Letterbox(405, 720, 405, 720, Portrait), {0, 0}, {0, 720}},
        {"no bars, bottom-right", Letterbox(405, 720, 405, 720, Portrait), {405, 720}, {405, 0}},
        {"side bars shift x", Letterbox(800, 720, 800, 720, Portrait), {197, 720}, {0, 0}},
        {"left bar is outside", Letterbox(800, 720, 800, 720, Portrait), {100, 360}, {-97, 360}},
        {"top bar shifts y", Letterbox(405, 900, 405, 900, Portrait), {10, 90}, {10, 720}},
        {"2x screen scales points", Letterbox(810, 1440, 405, 720, Portrait), {100, 200}, {200, 1040}},
        {"2x with side bars", Letterbox(1600, 1440, 800, 720, Portrait), {400, 360}, {405, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 frame = c.box.FrameFromWindowPoint(c.point);
        EXPECT_FLOAT_EQ(frame.x, c.frame.x);
        EXPECT_FLOAT_EQ(frame.y, c.frame.y);
    }
}

} // namespace
} // namespace engine
