/*
 * Checks the pixel rules of Texture2D and the texture coordinates of Sprite, without files or a
 * GPU. Small textures are written through single pixels, float colours and blocks, then read back
 * at and beyond their edges. The sprite test turns pixel rectangles into fractions of the texture
 * and compares each value with hand-worked numbers.
 */
#include "engine/media/Sprite.h"
#include "engine/media/Texture2D.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(MediaTexture2D, PixelAccessClampsReadsAndIgnoresOutOfRangeWrites)
{
    Texture2D texture(4, 3);
    texture.SetPixel32(0, 0, {10, 20, 30, 40});
    texture.SetPixel32(3, 2, {50, 60, 70, 80});
    texture.SetPixel32(4, 0, {99, 99, 99, 99});
    // Without a range check this would land on index 1 * 4 - 1 = 3, which is pixel (3,0). The read
    // of (3,0) below must therefore still be zero.
    texture.SetPixel32(-1, 1, {99, 99, 99, 99});

    EXPECT_EQ(texture.GetPixel32(-5, -5), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(texture.GetPixel32(10, 10), (Color32{50, 60, 70, 80}));
    EXPECT_EQ(texture.GetPixel32(3, 0), (Color32{0, 0, 0, 0}));
    // Row 0 is the first row in memory.
    EXPECT_EQ(texture.rawData()[0], 10);
    // Pixel (3,2) is number 11, so its alpha is byte 47, the last of the 48.
    EXPECT_EQ(texture.rawData()[(2 * 4 + 3) * 4 + 3], 80);
}

TEST(MediaTexture2D, FloatColoursRoundToNearestByte)
{
    Texture2D texture(1, 1);
    texture.SetPixel(0, 0, Color{1.5f, 0.5f, -1.0f, 0.2f});
    // Values are clamped to 0 to 1 first, then 0.5 * 255 = 127.5 rounds up to 128. Reading back
    // gives 128 / 255, not the original 0.5.
    EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{255, 128, 0, 51}));
    EXPECT_FLOAT_EQ(texture.GetPixel(0, 0).g, 128 / 255.0f);
}

TEST(MediaTexture2D, BlocksAreClippedAndSizesChecked)
{
    Texture2D texture(3, 3);
    const std::vector<Color32> block(4, Color32{1, 1, 1, 1});
    texture.SetPixels32({2, 2, 2, 2}, block);  // only (2,2) is inside
    // The 5x5 request is cut to the 2x2 pixels that exist, and the result holds only those.
    EXPECT_EQ(texture.GetPixels32({1, 1, 5, 5}).size(), 4u);
    EXPECT_EQ(texture.GetPixel32(2, 2), (Color32{1, 1, 1, 1}));
    EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    // Without a rectangle the block must cover the whole texture, 9 pixels here. The next line
    // needs 2 * 2 * 4 = 16 bytes and gets 3.
    EXPECT_THROW(texture.SetPixels32(block), std::invalid_argument);
    EXPECT_THROW(Texture2D(2, 2, std::vector<std::uint8_t>(3)), std::invalid_argument);
}

TEST(MediaTexture2D, VersionChangesOnlyOnApplyAndIdsAreUnique)
{
    Texture2D a(2, 2);
    Texture2D b(2, 2);
    EXPECT_NE(a.id(), b.id());
    const auto version = a.version();
    a.SetPixel32(0, 0, {1, 2, 3, 4});
    EXPECT_EQ(a.version(), version);
    a.Apply();
    EXPECT_EQ(a.version(), version + 1);
}

TEST(MediaSprite, UvRectsFollowRectAndBorder)
{
    auto texture = std::make_shared<Texture2D>(100, 50);
    const Sprite whole(texture);
    EXPECT_FLOAT_EQ(whole.uvRect().width, 1.0f);
    EXPECT_FLOAT_EQ(whole.uvRect().height, 1.0f);

    // The border takes 20 pixels at the left and 30 at the right, leaving 80 - 20 - 30 = 30 for
    // the middle column. The rows are 10, 25 and 5 high.
    const Sprite sliced(texture, Rect{10, 5, 80, 40}, SpriteBorder{20, 10, 30, 5});
    const Rect uv = sliced.uvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.1f);
    EXPECT_FLOAT_EQ(uv.y, 0.1f);
    EXPECT_FLOAT_EQ(uv.width, 0.8f);
    EXPECT_FLOAT_EQ(uv.height, 0.8f);

    struct Case {
        int column, row;
        Rect expected;  // in pixels
    };
    const Case cases[] = {
        {0, 0, {10, 5, 20, 10}},
        {1, 1, {30, 15, 30, 25}},
        {2, 2, {60, 40, 30, 5}},
        {2, 0, {60, 5, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        const Rect cell = sliced.SliceUvRect(c.column, c.row);
        // Scales back to pixels by the texture's 100x50, not the sprite's size. Cell (2,2) starts
        // at 10 + 20 + 30 = 60 and 5 + 10 + 25 = 40.
        EXPECT_FLOAT_EQ(cell.x * 100, c.expected.x);
        EXPECT_FLOAT_EQ(cell.y * 50, c.expected.y);
        EXPECT_FLOAT_EQ(cell.width * 100, c.expected.width);
        EXPECT_FLOAT_EQ(cell.height * 50, c.expected.height);
    }
}

} // namespace
} // namespace engine
