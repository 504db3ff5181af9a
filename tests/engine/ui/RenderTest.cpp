/*
 * Draws small UI scenes through the software backend and checks the resulting pixels, along with
 * counters that tell whether meshes or text layouts were rebuilt. A test places objects with Ui()
 * or Box(), calls Step() to run a frame, then reads what that frame drew through PixelAt(). A
 * change made after a Step() reaches the pixels only once another Step() has run. Sample points
 * are picked so that a wrong clip, drawing order or position would give a different colour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

class RenderFixture : public UIFixture {
protected:
    // Pixels count from the parent's bottom-left corner, or from the canvas corner when parent is
    // null.
    Image& Box(const std::string& name, Rect pixels, Color color, Transform* parent = nullptr) {
        Image& image = Ui(name, pixels, parent).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // Channels compared in 0..255 steps with a little room for blending.
    static void ExpectColor(Color actual, Color expected) {
        // Alpha is left out of the comparison; a difference of up to 2 steps in red, green or blue
        // passes.
        EXPECT_NEAR(actual.r * 255, expected.r * 255, 2);
        EXPECT_NEAR(actual.g * 255, expected.g * 255, 2);
        EXPECT_NEAR(actual.b * 255, expected.b * 255, 2);
    }
};

TEST_F(RenderFixture, ScreenshotShowsWidgetsWhereTheyAre) {
    Box("Red", {10, 10, 50, 50}, Color::Red());
    Box("Blue", {40, 40, 50, 50}, Color::Blue());  // later sibling on top
    Step();
    // On both axes Red spans 10 to 60 and Blue 40 to 90, so 20 is red alone, 45 lies in the
    // overlap and 85 is blue alone, while 5 and 95 miss both.
    ExpectColor(PixelAt(20, 20), Color::Red());
    ExpectColor(PixelAt(45, 45), Color::Blue());
    ExpectColor(PixelAt(85, 85), Color::Blue());
    ExpectColor(PixelAt(5, 5), Background);
    ExpectColor(PixelAt(95, 95), Background);
}

struct AlphaCase {
    const char* name;
    float outer, inner;
    bool innerIgnoresParents;
    // The product of outer and inner, or inner alone when it ignores its parents: 0.5 * 0.5 =
    // 0.25, but 0.2 and 0.8 give 0.8 rather than 0.16.
    float expected;
};

class GroupAlpha : public RenderFixture, public testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlpha, NestedGroupsMultiply) {
    const AlphaCase& c = GetParam();
    GameObject& outer = Ui("Outer", {0, 0, 240, 400});
    outer.AddComponent<CanvasGroup>().alpha = c.outer;
    GameObject& inner = Ui("Inner", {0, 0, 240, 400}, &outer.transform());
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = c.inner;
    innerGroup.ignoreParentGroups = c.innerIgnoresParents;
    Box("White", {0, 0, 100, 100}, Color::White(), &inner.transform());
    Step();
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveState(inner.transform()).alpha, c.expected);
    // White over the black background leaves each channel equal to the alpha, so 0.25 shows as a
    // grey of about 64.
    ExpectColor(PixelAt(50, 50), Color{c.expected, c.expected, c.expected, 1});
}

INSTANTIATE_TEST_SUITE_P(Alphas, GroupAlpha,
                         testing::Values(AlphaCase{"Opaque", 1, 1, false, 1}, AlphaCase{"Halves", 0.5f, 0.5f, false, 0.25f},
                                         AlphaCase{"OuterHidden", 0, 1, false, 0},
                                         AlphaCase{"IgnoringParents", 0.2f, 0.8f, true, 0.8f}),
                         [](const testing::TestParamInfo<AlphaCase>& info) { return info.param.name; });

TEST_F(RenderFixture, RadialFillDrawsTheSweptPart) {
    Image& dial = Box("Dial", {20, 20, 100, 100}, Color::Green());
    dial.SetType(ImageType::Filled);
    dial.SetFillMethod(FillMethod::Radial360);
    dial.SetFillOrigin(FillOrigin::Bottom);
    dial.SetFillAmount(0.5f);
    Step();
    ExpectColor(PixelAt(40, 70), Color::Green());   // left half: swept clockwise from the bottom
    // The dial's middle is at x = 70, so this point lies in the half not yet swept; the full fill
    // below must then reach it.
    ExpectColor(PixelAt(100, 70), Background);
    dial.SetFillAmount(1);
    Step();
    ExpectColor(PixelAt(100, 70), Color::Green());
}

TEST_F(RenderFixture, RectMaskClipsChildren) {
    GameObject& view = Ui("View", {50, 50, 100, 100});
    view.AddComponent<RectMask2D>();
    // On screen the child runs from x = 10 to 210 and the view from 50 to 150, so 30 and 170 lie
    // on the child and stay black only because of the clip.
    Box("Wide", {-40, 0, 200, 100}, Color::White(), &view.transform());
    Step();
    ExpectColor(PixelAt(60, 100), Color::White());
    ExpectColor(PixelAt(30, 100), Background);
    ExpectColor(PixelAt(170, 100), Background);
}

TEST_F(RenderFixture, SoftMaskKeepsOnlyWhatTheMaskTextureAllows) {
    // Transparent left half, opaque right half.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color{1, 1, 1, 0});
    texture->SetPixel(1, 0, Color{1, 1, 1, 1});
    texture->Apply();
    GameObject& frame = Ui("Frame", {40, 40, 100, 100});
    Mask& mask = frame.AddComponent<Mask>();
    mask.maskTexture = texture;
    // The photo covers 20 to 160 on screen and overhangs the frame (40 to 140) by 20 px on each
    // side. The two texture halves meet at x = 90.
    Box("Photo", {-20, -20, 140, 140}, Color::Red(), &frame.transform());
    Step();
    ExpectColor(PixelAt(60, 90), Background);   // under the transparent half
    ExpectColor(PixelAt(120, 90), Color::Red());
    ExpectColor(PixelAt(150, 90), Background);  // outside the mask
}

TEST_F(RenderFixture, RawImageShowsTheChosenPartOfItsTexture) {
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color::Red());
    texture->SetPixel(1, 0, Color::Blue());
    texture->Apply();
    RawImage& photo = Ui("Photo", {0, 0, 60, 60}).AddComponent<RawImage>();
    photo.SetTexture(texture);
    // Starts halfway across and takes half the width, which leaves just the blue texel for the
    // whole widget.
    photo.SetUvRect(Rect{0.5f, 0, 0.5f, 1});
    Step();
    ExpectColor(PixelAt(10, 30), Color::Blue());
    ExpectColor(PixelAt(50, 30), Color::Blue());
    // Only the chosen part counts towards the native size: 2 * 0.5 by 1 * 1 texels gives 1 x 1.
    photo.SetNativeSize();
    EXPECT_EQ(photo.rectTransform()->rect().size(), (Vector2{1, 1}));
}

TEST_F(RenderFixture, TextIsDrawnInsideItsRectangle) {
    UseFont();
    Text& text = Ui("Label", {20, 200, 200, 60}).AddComponent<Text>();
    text.SetFontSize(32);
    text.SetText("<color=#FF0000>红</color>字");
    Step();
    const Texture2D frame = backend.ReadPixels();
    int red = 0, white = 0, outside = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            const Color32 pixel = frame.GetPixel32(x, y);
            // A pixel with no channel at 128 or above is taken as background or a faint glyph edge
            // and is not counted.
            if (pixel.r < 128 && pixel.g < 128 && pixel.b < 128) continue;
            // Frame rows run from the top, so row 0 is screen y 399.
            const int screenY = ScreenHeight - 1 - y;
            const bool inside = x >= 20 && x < 220 && screenY >= 200 && screenY < 260;
            if (!inside) ++outside;
            else if (pixel.g < 80) ++red;
            else ++white;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderFixture, UnchangedFramesRebuildNothing) {
    UseFont();
    Image& box = Box("Box", {0, 0, 50, 50}, Color::Red());
    Text& text = Ui("Label", {0, 100, 200, 40}).AddComponent<Text>();
    text.SetText("不变");
    Step();
    // The first frame has to build things, so later counts are compared with these values and not
    // with zero.
    const std::uint64_t meshes = box.meshBuildCount();
    const std::uint64_t layouts = text.layoutCount();
    Step(5);
    EXPECT_EQ(box.meshBuildCount(), meshes);
    EXPECT_EQ(text.layoutCount(), layouts);

    box.SetColor(Color::Green());
    box.rectTransform()->anchoredPosition = Vector2{5, 0};  // several changes, one rebuild
    Step();
    EXPECT_EQ(box.meshBuildCount(), meshes + 1);
    EXPECT_EQ(text.layoutCount(), layouts);
    // The box used to end at x = 50 and now spans 5 to 55, so this point is green only if the move
    // was drawn too.
    ExpectColor(PixelAt(52, 10), Color::Green());

    text.SetText("变了");
    // Three frames but a single layout: the new string is laid out once and then reused.
    Step(3);
    EXPECT_EQ(text.layoutCount(), layouts + 1);
}

TEST_F(RenderFixture, FadingAGroupDoesNotLayTextOutAgain) {
    UseFont();
    CanvasGroup& group = Ui("Window", {0, 0, 240, 400}).AddComponent<CanvasGroup>();
    Text& text = Ui("Label", {0, 100, 200, 40}, &group.transform()).AddComponent<Text>();
    text.SetText("淡入");
    Step();
    const std::uint64_t layouts = text.layoutCount();
    // Each alpha gets a frame of its own, so a layout caused by any one of the three steps would
    // raise the count.
    for (float alpha : {0.8f, 0.5f, 0.2f}) {
        group.alpha = alpha;
        Step();
    }
    EXPECT_EQ(text.layoutCount(), layouts);
}

}  // namespace
}  // namespace engine
