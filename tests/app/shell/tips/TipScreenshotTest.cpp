/*
 * These tests render the tip windows and judge the result by single pixels and by layout
 * rectangles. A test shows a window, lets Shoot step frames, save a picture and return the image,
 * then samples points placed relative to the centre of an object. Sample points are shifted away
 * from the centre so that they miss the text. Colours are compared with the theme within a
 * tolerance, and dimming is judged by brightness against the plain background.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "TipSceneFixture.h"
#include "app/scene/SceneTester.h"
#include "app/scene/Theme.h"
#include "app/shell/tips/UI_TipWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace app::tipstest {
namespace {

using engine::Color;
using engine::Vector2;

// Screenshots are artefacts of the test run, kept in the build tree for a look.
class TipScreenshotTest : public TipSceneFixture {
protected:
    // Steps two frames first so that the windows just shown are laid out and drawn. No frame runs
    // between saving and the returned image, so both show the same state.
    engine::Texture2D Shoot(const char* name) {
        tester.StepFrames(2);
        const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "screenshots" / "tips";
        std::filesystem::create_directories(folder);
        tester.SaveScreenshot(folder / (std::string(name) + ".png"));
        return tester.Screenshot();
    }
    // The pixel at screen point (origin bottom-left) of a shot (rows top to bottom).
    static Color At(const engine::Texture2D& shot, Vector2 point) {
        // Flips the vertical axis. In a shot 100 pixels high, y = 0 reads row 99 and y = 10 reads
        // row 89. The point must lie inside the shot.
        return shot.GetPixel(static_cast<int>(point.x), shot.height() - 1 - static_cast<int>(point.y));
    }
    static bool Near(Color a, Color b) {
        // About 10 steps of a 255-step channel, which leaves room for rounding and blending. Alpha
        // is not compared.
        constexpr float tolerance = 0.04f;
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
    // A sum, not an average: black gives 0 and white gives 3.
    static float Brightness(Color c) { return c.r + c.g + c.b; }
    // Screen point at the centre of a rectangle of the overlay canvas.
    static Vector2 CentreOf(engine::Transform& node) {
        engine::Vector3 corners[4];
        engine::RectOf(node)->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
        return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // In canvas units. The tests add it to screen points, which agrees while the canvas scale is
    // 1, as on a screen of the reference size.
    float Width(const char* path) { return tester.Find(path).rectTransform()->rect().width; }
};

TEST_F(TipScreenshotTest, ConfirmDialogIsAWhiteCardOverADimmedScreen) {
    window().ShowConfirmTip("成功保存！", "好 的", nullptr);
    const engine::Texture2D shot = Shoot("confirm");
    const Vector2 card = tester.ScreenCentre("ConfirmItem/Panel");
    // Samples 40 units inside the right edge of the card, at mid-height, to stay on the bare
    // surface.
    EXPECT_TRUE(Near(At(shot, card + Vector2{Width("ConfirmItem/Panel") / 2 - 40, 0}), Theme::Surface));
    EXPECT_TRUE(Near(At(shot, tester.ScreenCentre("ConfirmItem/BtnClick") + Vector2{-150, 0}), Theme::Accent));
    // The point near the bottom-left corner lies outside the card, where the dimming must take
    // away more than 40 percent of the brightness.
    EXPECT_LT(Brightness(At(shot, Vector2{10, 10})), Brightness(SceneTester::Background) * 0.6f);
}

TEST_F(TipScreenshotTest, ProgressDialogAtEightTenthsFillsEightTenthsOfTheBar) {
    window().ShowProgressTip("同步中...", nullptr);
    // The forced update sets the bar at once. A smoothed one would still be on its way when the
    // picture is taken.
    window().UpdateProgressTipForce("同步中 4/5", 0.8f);
    const engine::Texture2D shot = Shoot("progress-0.8");
    const Vector2 centre = tester.ScreenCentre("ProgressItem/ProgressBar");
    const float width = Width("ProgressItem/ProgressBar");
    // Turns a share of the bar into a screen point. For a bar 500 wide, 0.7 lies 100 right of the
    // centre and 0.9 lies 200 right. The two samples stand on either side of the 0.8 edge.
    const auto along = [&](float share) { return centre + Vector2{width * (share - 0.5f), 0}; };
    EXPECT_TRUE(Near(At(shot, along(0.7f)), Theme::Accent));
    EXPECT_TRUE(Near(At(shot, along(0.9f)), Theme::SurfaceMuted));
}

TEST_F(TipScreenshotTest, TwoToastsStandOneAboveTheOther) {
    window().ShowTips("已保存设计", true);
    window().ShowTips("Tobrin未连接！", true);
    const engine::Texture2D shot = Shoot("two-toasts");
    engine::Transform& column = tester.Find("TipRoot").transform();
    // Asserted, not just expected, because the lines below fetch both children by index.
    ASSERT_EQ(column.childCount(), 2);
    const Vector2 first = CentreOf(column.GetChild(0));
    const Vector2 second = CentreOf(column.GetChild(1));
    const engine::Rect toast = engine::RectOf(column.GetChild(0))->rect();
    // Shown in order from the top, apart from each other.
    EXPECT_GE(first.y - second.y, toast.height);
    // Both pills are dark where no text is drawn.
    for (Vector2 centre : {first, second})
        EXPECT_LT(Brightness(At(shot, centre - Vector2{toast.width / 2 - 20, 0})), 1.0f);
}

TEST_F(TipScreenshotTest, AToastGrowsToHoldEveryLineOfItsText) {
    // The text mixes explicit line breaks with a line long enough to wrap, so the height can't be
    // worked out by counting breaks alone.
    window().ShowTips("<size=20>第一行提示文字\n第二行提示文字比较长一些，会自动换行显示出来\n第三行。\n</size>", true);
    Shoot("three-line-toast");
    engine::Transform& toast = tester.Find("TipRoot").transform().GetChild(0);
    auto* label = toast.gameObject().GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    const engine::Rect box = engine::RectOf(toast)->rect();
    const engine::Rect textBox = engine::RectOf(label->transform())->rect();
    // The text box must hold the wrapped text, and the pill must be taller still, which leaves a
    // margin around it.
    EXPECT_GE(textBox.height, label->preferredHeight());
    EXPECT_GT(box.height, textBox.height);
    EXPECT_GE(box.height, Theme::ToastHeight);
}

TEST_F(TipScreenshotTest, LetterOverTheCanvas) {
    window().ShowLetterWindow();
    const engine::Texture2D shot = Shoot("letter");
    // Samples 200 left of the button's centre, clear of its label.
    EXPECT_TRUE(Near(At(shot, tester.ScreenCentre("LetterTipWindow/BtnRead") + Vector2{-200, 0}), Theme::Accent));
    EXPECT_LT(Brightness(At(shot, Vector2{10, 10})), Brightness(SceneTester::Background) * 0.6f);
}

}  // namespace
}  // namespace app::tipstest
