/*
 * Draws small scenes on the software backend without a window and checks the result by single
 * pixels, by whole images or by counting pixels that differ from a colour. Drawing goes between
 * BeginFrame and EndFrame, and ReadPixels copies out the current target, which is the frame or a
 * render texture. Rectangles and pixels both count from the top left with y running down. The
 * scene tests share one font per suite, while each scene gets its own backend, shaper and
 * textures.
 */
#include "engine/media/PngCodec.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextShaper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {
namespace {

const Color Background{0.1f, 0.2f, 0.3f, 1};
// Converted by the engine, so the tests needn't guess how 0.1 * 255 = 25.5 is rounded.
const Color32 Background32 = Color32::FromColor(Background);
const Rect FullUv{0, 0, 1, 1};

// The sizes are compared as well as the bytes, since a 2 by 3 and a 3 by 2 image hold equally many
// bytes.
bool SamePixels(const Texture2D& a, const Texture2D& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.rawData().begin(), a.rawData().end(), b.rawData().begin(), b.rawData().end());
}

// The right and bottom ends of the area are exclusive. Nothing is clamped here, so the area must
// lie inside the image.
int CountDifferent(const Texture2D& image, RectInt area, Color32 from)
{
    int count = 0;
    for (int y = area.y; y < area.yMax(); ++y) {
        for (int x = area.x; x < area.xMax(); ++x) {
            count += image.GetPixel32(x, y) == from ? 0 : 1;
        }
    }
    return count;
}

class RenderSoftwareBackend : public ::testing::Test {
protected:
    // Loaded once for the suite and released at its end; RenderScene dereferences it, so it can't
    // run outside the suite.
    static void SetUpTestSuite() { font_ = std::make_unique<Font>(Font::Load()); }
    static void TearDownTestSuite() { font_.reset(); }

    // A small scene: a red quad, a half-transparent white quad over it, a
    // textured quad, a clipped quad and a line of text.
    static Texture2D RenderScene()
    {
        // Made anew on each call, so two runs share just the font and equal results can't come
        // from a leftover frame.
        SoftwareRenderBackend backend(120, 200);
        TextShaper shaper(*font_);
        Texture2D checker(2, 2);
        checker.SetPixel32(0, 0, {0, 255, 0, 255});
        checker.SetPixel32(1, 1, {0, 255, 0, 255});
        checker.SetPixel32(1, 0, {0, 0, 255, 255});
        checker.SetPixel32(0, 1, {0, 0, 255, 255});
        checker.Apply();

        backend.BeginFrame(Background);
        backend.DrawQuad(nullptr, FullUv, Rect{10, 10, 40, 30}, Color{1, 0, 0, 1});
        // Overlaps the red quad from x 30 to 50 and y 20 to 40; the rest lies over the background.
        backend.DrawQuad(nullptr, FullUv, Rect{30, 20, 40, 30}, Color{1, 1, 1, 0.5f});
        backend.DrawQuad(&checker, FullUv, Rect{80, 10, 20, 20}, Color{1, 1, 1, 1});
        // The next quad spans x 0 to 120 and y 50 to 90, of which the clip leaves x 0 to 60 and y
        // 60 to 70.
        backend.PushClipRect({0, 60, 60, 10});
        backend.DrawQuad(nullptr, FullUv, Rect{0, 50, 120, 40}, Color{1, 1, 0, 1});
        // Must come before the text, which starts at y 120 and would be clipped away completely.
        backend.PopClipRect();
        TextStyle style;
        style.fontSize = 18;
        style.color = Color{1, 1, 1, 1};
        const auto text = shaper.Layout("你好 Tobrin", style, {120, 40});
        backend.DrawText(*text, {0, 120}, Color{1, 1, 1, 1});
        backend.EndFrame();
        return backend.ReadPixels();
    }

    static std::unique_ptr<Font> font_;
};

std::unique_ptr<Font> RenderSoftwareBackend::font_;

TEST_F(RenderSoftwareBackend, SceneIsIdenticalAcrossRunsAndDrawnWhereExpected)
{
    const Texture2D first = RenderScene();
    const Texture2D second = RenderScene();
    ASSERT_EQ(first.width(), 120);
    ASSERT_EQ(first.height(), 200);
    EXPECT_TRUE(SamePixels(first, second));

    EXPECT_EQ(first.GetPixel32(0, 0), Background32);
    EXPECT_EQ(first.GetPixel32(15, 15), (Color32{255, 0, 0, 255}));
    // White at half alpha over red, and over the background.
    const Color32 blended = first.GetPixel32(40, 30);
    EXPECT_NEAR(blended.r, 255, 2);
    // Half of white's 255 plus half of red's 0 gives about 128, while red stays at 255. The margin
    // of 2 allows for rounding.
    EXPECT_NEAR(blended.g, 128, 2);
    const Color32 overBackground = first.GetPixel32(65, 45);
    EXPECT_NEAR(overBackground.b, (Background32.b + 255) / 2, 2);
    // Checker texture: top-left texel green, top-right blue.
    EXPECT_EQ(first.GetPixel32(84, 14), (Color32{0, 255, 0, 255}));
    // Each texel is stretched to 10 pixels, so x 96, 16 pixels into the quad, falls in the second
    // column.
    EXPECT_EQ(first.GetPixel32(96, 14), (Color32{0, 0, 255, 255}));
    // Clipped quad only inside the clip rectangle.
    EXPECT_EQ(first.GetPixel32(30, 65), (Color32{255, 255, 0, 255}));
    // These three points lie inside the quad but above, right of and below the clip, so each would
    // turn yellow if that side weren't cut.
    EXPECT_EQ(first.GetPixel32(30, 55), Background32);
    EXPECT_EQ(first.GetPixel32(90, 65), Background32);
    EXPECT_EQ(first.GetPixel32(30, 80), Background32);
    // Text drew something in its box and nothing below it.
    EXPECT_GT(CountDifferent(first, {0, 120, 120, 40}, Background32), 50);
    // The text box ends at y 160; this strip begins 10 pixels lower.
    EXPECT_EQ(CountDifferent(first, {0, 170, 120, 30}, Background32), 0);
}

TEST_F(RenderSoftwareBackend, TexturesUploadAgainOnlyAfterApply)
{
    SoftwareRenderBackend backend(8, 8);
    Texture2D texture(1, 1);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.Apply();
    // Stretches the single texel over the whole frame, so one pixel from the middle shows which
    // upload was drawn.
    auto drawn = [&]() {
        backend.BeginFrame(Background);
        backend.DrawQuad(&texture, FullUv, Rect{0, 0, 8, 8}, Color{1, 1, 1, 1});
        backend.EndFrame();
        return backend.ReadPixels().GetPixel32(4, 4);
    };
    EXPECT_EQ(drawn(), (Color32{255, 0, 0, 255}));
    texture.SetPixel32(0, 0, {0, 0, 255, 255});
    // Still red: the write changed the texture's own pixels, but without Apply the backend goes on
    // drawing the earlier upload.
    EXPECT_EQ(drawn(), (Color32{255, 0, 0, 255}));
    texture.Apply();
    EXPECT_EQ(drawn(), (Color32{0, 0, 255, 255}));
}

TEST_F(RenderSoftwareBackend, RenderTextureIsReadBackAndDrawable)
{
    SoftwareRenderBackend backend(50, 50);
    RenderTexture target(20, 10);
    backend.BeginFrame(Background);
    backend.SetRenderTarget(&target);
    EXPECT_EQ(backend.targetWidth(), 20);
    EXPECT_EQ(backend.targetHeight(), 10);
    // Clears to alpha 0, so the half left undrawn stays transparent when the texture is drawn
    // later.
    backend.Clear(Color{0, 0, 0, 0});
    backend.DrawQuad(nullptr, FullUv, Rect{0, 0, 10, 10}, Color{0, 1, 0, 1});

    // Reads the render texture, not the 50 by 50 frame, because it is the current target.
    const Texture2D inside = backend.ReadPixels();
    EXPECT_EQ(inside.GetPixel32(5, 5), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(inside.GetPixel32(15, 5), (Color32{0, 0, 0, 0}));

    backend.SetRenderTarget(nullptr);
    EXPECT_EQ(backend.targetWidth(), 50);
    EXPECT_TRUE(SamePixels(target.texture(), inside));
    // Drawn at twice its size, so (5, 5) in the texture lands at (10, 10) and (15, 5) at (30, 10).
    backend.DrawQuad(&target.texture(), FullUv, Rect{0, 0, 40, 20}, Color{1, 1, 1, 1});
    backend.EndFrame();
    const Texture2D frame = backend.ReadPixels();
    EXPECT_EQ(frame.GetPixel32(10, 10), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel32(30, 10), Background32);  // transparent part
    EXPECT_EQ(frame.GetPixel32(45, 45), Background32);
}

TEST_F(RenderSoftwareBackend, NestedClipsIntersectAndBadIndicesDrawNothing)
{
    SoftwareRenderBackend backend(40, 40);
    backend.BeginFrame(Background);
    backend.PushClipRect({0, 0, 20, 40});
    // Intersected with the outer clip this leaves x 10 to 20. If the inner one replaced it, x 25
    // would be white; if it were ignored, x 5 would be.
    backend.PushClipRect({10, 0, 30, 40});
    backend.DrawQuad(nullptr, FullUv, Rect{0, 0, 40, 40}, Color{1, 1, 1, 1});
    backend.PopClipRect();
    backend.PopClipRect();
    const Vertex vertices[3] = {{{0, 0}, {0, 0}, Color{1, 0, 0, 1}},
                                {{40, 0}, {0, 0}, Color{1, 0, 0, 1}},
                                {{0, 40}, {0, 0}, Color{1, 0, 0, 1}}};
    // Index 3 is one past the three vertices, and it drops the whole triangle. The point (2, 2)
    // checked below would otherwise be red.
    const int badIndices[3] = {0, 1, 3};
    backend.DrawTriangles(nullptr, vertices, badIndices);
    backend.EndFrame();
    const Texture2D frame = backend.ReadPixels();
    EXPECT_EQ(frame.GetPixel32(5, 20), Background32);
    EXPECT_EQ(frame.GetPixel32(15, 20), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(frame.GetPixel32(25, 20), Background32);
    EXPECT_EQ(frame.GetPixel32(2, 2), Background32);
}

TEST_F(RenderSoftwareBackend, ScreenshotIsAPngOfTheFrame)
{
    const Texture2D frame = RenderScene();
    const auto path = std::filesystem::path(TOBRIN_BINARY_DIR) / "test-render-screenshot.png";
    ASSERT_TRUE(SavePng(frame, path));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks, so a failed decode leaves no file in the build folder.
    std::filesystem::remove(path);
    const auto decoded = PngCodec::Decode(bytes);
    ASSERT_TRUE(decoded);
    // PNG is lossless, so the decoded pixels must match exactly.
    EXPECT_TRUE(SamePixels(Texture2D(decoded->width, decoded->height, decoded->rgba), frame));
    // An unwritable path is reported through the return value, not by an exception.
    EXPECT_FALSE(SavePng(frame, "/nonexistent-folder/shot.png"));
}

TEST(RenderSeams, QuadsMeetingAtAFractionDustyEdgeLeaveNoGap)
{
    // 9-sliced cells meet where a fraction mapped back to pixels gives 133.99998 for 134.
    SoftwareRenderBackend backend(200, 40);
    // Floats near 134 are about 0.000015 apart, so 0.00002 moves the edge by one step.
    const float edge = 134.0f - 2e-5f;
    // Guards the test itself: had the subtraction been rounded away, both quads would meet on a
    // whole pixel and prove nothing.
    ASSERT_NE(edge, 134.0f);
    backend.BeginFrame(Background);
    backend.DrawQuad(nullptr, FullUv, Rect{10, 10, edge - 10, 20}, Color{1, 1, 1, 1});
    backend.DrawQuad(nullptr, FullUv, Rect{edge, 10, 50, 20}, Color{1, 1, 1, 1});
    backend.EndFrame();
    const Texture2D frame = backend.ReadPixels();
    // Both quads together span x 10 to 184, so a column lost at the shared edge would be counted
    // here.
    EXPECT_EQ(CountDifferent(frame, RectInt{10, 10, 174, 20}, Color32{255, 255, 255, 255}), 0);
}

TEST(RenderHeadless, NeedsNoDisplayAndNoVideoDriverSetting)
{
    // Nothing in this program needs a display; leave none for SDL to find.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    SoftwareRenderBackend backend(16, 9);
    backend.BeginFrame(Color{0, 0, 1, 1});
    backend.DrawQuad(nullptr, FullUv, Rect{4, 2, 8, 4}, Color{1, 1, 1, 1});
    backend.EndFrame();
    const Texture2D frame = backend.ReadPixels();
    EXPECT_EQ(frame.GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(frame.GetPixel32(4, 2), (Color32{255, 255, 255, 255}));
    // The quad covers x 4 to 11 and y 2 to 5; this is its last pixel, and (12, 6) is the first one
    // diagonally past it.
    EXPECT_EQ(frame.GetPixel32(11, 5), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(frame.GetPixel32(12, 6), (Color32{0, 0, 255, 255}));
    // Drawing a frame must not have started SDL's video part, which would look for a display.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace
} // namespace engine
