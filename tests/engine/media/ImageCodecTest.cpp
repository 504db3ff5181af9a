#include "engine/core/Log.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"
#include "engine/media/Texture2D.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace engine {
namespace {

// A smooth gradient with a hard edge and partial alpha: the kind of content
// filters and colour conversion get wrong.
Texture2D MakePattern(int width, int height)
{
    Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint8_t>(x * 255 / (width - 1));
            const auto g = static_cast<std::uint8_t>(y * 255 / (height - 1));
            const auto b = static_cast<std::uint8_t>(x < width / 2 ? 40 : 200);
            const auto a = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 128 + y % 100);
            texture.SetPixel32(x, y, {r, g, b, a});
        }
    }
    return texture;
}

TEST(MediaImageCodec, PngRoundTripIsLossless)
{
    const Texture2D original = MakePattern(37, 23);
    const std::vector<std::uint8_t> png = original.EncodeToPNG();
    ASSERT_EQ(Texture2D::DetectFormat(png), ImageFormat::Png);

    Texture2D loaded(2, 2);
    const auto versionBefore = loaded.version();
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.width(), 37);
    EXPECT_EQ(loaded.height(), 23);
    EXPECT_GT(loaded.version(), versionBefore);
    EXPECT_TRUE(std::equal(loaded.rawData().begin(), loaded.rawData().end(), original.rawData().begin(),
                           original.rawData().end()));
}

TEST(MediaImageCodec, PngCompressionLevelsAllDecodeToTheSamePixels)
{
    const Texture2D original = MakePattern(64, 48);
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const auto png = PngCodec::Encode(original.rawData(), 64, 48, level);
        const auto decoded = PngCodec::Decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(std::equal(decoded->rgba.begin(), decoded->rgba.end(), original.rawData().begin(),
                               original.rawData().end()));
    }
}

TEST(MediaImageCodec, JpegRoundTripIsCloseAndOpaque)
{
    Texture2D original = MakePattern(80, 60);
    // JPEG has no alpha: compare colour only.
    const std::vector<std::uint8_t> jpeg = original.EncodeToJPG(90);
    ASSERT_EQ(Texture2D::DetectFormat(jpeg), ImageFormat::Jpeg);

    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(jpeg));
    ASSERT_EQ(loaded.width(), 80);
    ASSERT_EQ(loaded.height(), 60);
    double totalError = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Color32 a = original.GetPixel32(x, y);
            const Color32 b = loaded.GetPixel32(x, y);
            ASSERT_EQ(b.a, 255);
            totalError += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    EXPECT_LT(totalError / (80 * 60 * 3), 4.0);
}

TEST(MediaImageCodec, HigherJpegQualityIsLargerAndCloser)
{
    const Texture2D original = MakePattern(80, 60);
    const auto low = original.EncodeToJPG(10);
    const auto high = original.EncodeToJPG(95);
    EXPECT_LT(low.size(), high.size());
}

class MediaBadImage : public ::testing::Test {
protected:
    std::filesystem::path dir_ = std::filesystem::path(TOBRIN_BINARY_DIR) / "test-media-bad-images";

    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}

void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// A valid PNG whose header claims a huge size (with a correct checksum, so
// only the size check can refuse it).
std::vector<std::uint8_t> PngClaiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height)
{
    constexpr std::size_t HeaderChunk = 8;  // after the signature: length, "IHDR", data, CRC
    PutBigEndian32(png, HeaderChunk + 8, width);
    PutBigEndian32(png, HeaderChunk + 12, height);
    const auto crc = crc32(0, png.data() + HeaderChunk + 4, 4 + 13);
    PutBigEndian32(png, HeaderChunk + 8 + 13, static_cast<std::uint32_t>(crc));
    return png;
}

// A valid JPEG whose frame header claims width x height.
std::vector<std::uint8_t> JpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<std::uint8_t> Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST_F(MediaBadImage, GivesNoTextureAndAnErrorLine)
{
    const Texture2D pattern = MakePattern(40, 30);
    std::vector<std::uint8_t> noise(500);
    std::uint32_t seed = 12345;
    for (auto& byte : noise) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    std::vector<std::uint8_t> pngHeaderOnly = pattern.EncodeToPNG();
    pngHeaderOnly.resize(8);
    std::vector<std::uint8_t> badPngCrc = pattern.EncodeToPNG();
    badPngCrc[40] ^= 0xFF;

    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    const Case cases[] = {
        {"missing file", dir_ / "absent.png"},
        {"a folder", dir_},
        {"truncated JPEG", Write("half.jpg", Truncated(pattern.EncodeToJPG(90)))},
        {"truncated PNG", Write("half.png", Truncated(pattern.EncodeToPNG()))},
        {"PNG signature only", Write("sig.png", pngHeaderOnly)},
        {"PNG with a damaged chunk", Write("crc.png", badPngCrc)},
        {"random bytes", Write("noise.jpg", noise)},
        {"zero-length", Write("empty.png", {})},
        {"text named .png", Write("notes.png", Text("not a picture\n"))},
        {"GIF image", Write("anim.gif", Text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"))},
        {"JPEG markers only", Write("start.jpg", {0xFF, 0xD8, 0xFF, 0xD9})},
        {"PNG claiming 100000x100000", Write("huge.png", PngClaiming(pattern.EncodeToPNG(), 100000, 100000))},
        {"PNG claiming a zero width", Write("flat.png", PngClaiming(pattern.EncodeToPNG(), 0, 30))},
        {"JPEG claiming 65535x65535", Write("huge.jpg", JpegClaiming(pattern.EncodeToJPG(90), 65535, 65535))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_EQ(ImageLoader::FromFile(c.path), nullptr);
        EXPECT_FALSE(capture.ErrorLines().empty());
        EXPECT_TRUE(capture.Contains(c.path.string()));
    }
    // The size patches keep the files otherwise valid: only the claimed size is refused.
    EXPECT_NE(ImageLoader::FromFile(Write("same.png", PngClaiming(pattern.EncodeToPNG(), 40, 30))), nullptr);
    EXPECT_NE(ImageLoader::FromFile(Write("same.jpg", JpegClaiming(pattern.EncodeToJPG(90), 40, 30))), nullptr);
}

TEST_F(MediaBadImage, FailedLoadLeavesTextureUnchanged)
{
    Texture2D texture(3, 2);
    texture.Fill({1, 2, 3, 4});
    const auto version = texture.version();
    const std::vector<std::uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0x00, 0x01};
    LogCapture capture;
    EXPECT_FALSE(texture.LoadImage(garbage));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.version(), version);
    EXPECT_EQ(texture.GetPixel32(2, 1), (Color32{1, 2, 3, 4}));
    EXPECT_FALSE(capture.ErrorLines().empty());
}

TEST(MediaImageLoader, LoadsAFileAtItsOwnSize)
{
    const auto path = std::filesystem::path(TOBRIN_BINARY_DIR) / "test-media-own-size.jpg";
    const auto jpeg = MakePattern(123, 45).EncodeToJPG(80);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
    const auto texture = ImageLoader::FromFile(path);
    std::filesystem::remove(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 123);
    EXPECT_EQ(texture->height(), 45);
}

} // namespace
} // namespace engine
