/*
 * Checks PNG and JPEG encoding, decoding and file loading through Texture2D, PngCodec and
 * ImageLoader. Generated pixels go through an encoder and back through a decoder: PNG must return
 * the same bytes, while JPEG is judged by its mean colour error. Grey, palette, 16-bit and
 * colour-key inputs are built directly with libspng and TurboJPEG. Most bad files are made by
 * cutting or patching good ones, and loading them must give a null texture and an error that names
 * the path. The fixture for those files owns a folder that lasts for one test.
 */
#include "engine/core/Log.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"
#include "engine/media/Texture2D.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace {

// A smooth gradient with a hard edge and partial alpha: the kind of content
// filters and colour conversion get wrong.
Texture2D MakePattern(int width, int height)
{
    // Both sides must be at least 2, because the ramps divide by width - 1 and height - 1. With
    // width 37, x = 36 gives exactly 255.
    Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint8_t>(x * 255 / (width - 1));
            const auto g = static_cast<std::uint8_t>(y * 255 / (height - 1));
            const auto b = static_cast<std::uint8_t>(x < width / 2 ? 40 : 200);
            // Pixels alternate like a chessboard between opaque and an alpha of 128 to 227, so
            // neighbouring alphas differ and no pixel is fully clear.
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

    // Starts at another size, so the load has to replace the dimensions and the buffer as well as
    // the pixels.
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
    // Covers both ends of zlib's range: 0 stores the data uncompressed and 9 compresses hardest.
    // The level may change the file size but not a pixel.
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const auto png = PngCodec::Encode(original.rawData(), 64, 48, level);
        const auto decoded = PngCodec::Decode(png);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(std::equal(decoded->rgba.begin(), decoded->rgba.end(), original.rawData().begin(),
                               original.rawData().end()));
    }
}

// Mean absolute colour difference per channel; JPEG has no alpha, so colour only.
double MeanColourError(const Texture2D& a, const Texture2D& b)
{
    // Walks the size of a, so b should have the same size. A smaller b would not fail here,
    // because GetPixel32 clamps reads to the edge and would compare repeated pixels.
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color32 p = a.GetPixel32(x, y);
            const Color32 q = b.GetPixel32(x, y);
            // The subtraction is done on ints, so a negative difference survives until abs. Red 40
            // against 43 adds 3.
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return total / (a.width() * a.height() * 3);
}

Texture2D Decoded(const std::vector<std::uint8_t>& bytes)
{
    // A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The caller then still gets a texture, left at 1x1, which the size checks in
    // the tests catch.
    Texture2D texture(1, 1);
    EXPECT_TRUE(texture.LoadImage(bytes));
    return texture;
}

TEST(MediaImageCodec, JpegRoundTripIsCloseAndOpaque)
{
    Texture2D original = MakePattern(80, 60);
    const std::vector<std::uint8_t> jpeg = original.EncodeToJPG(90);
    ASSERT_EQ(Texture2D::DetectFormat(jpeg), ImageFormat::Jpeg);

    const Texture2D loaded = Decoded(jpeg);
    ASSERT_EQ(loaded.width(), 80);
    ASSERT_EQ(loaded.height(), 60);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The pattern has partial alpha, but JPEG cannot store it, so the decoder has to fill
            // in 255 everywhere.
            ASSERT_EQ(loaded.GetPixel32(x, y).a, 255);
        }
    }
    // The limit is on the 0 to 255 scale. The hard edge and the chroma loss of JPEG make an exact
    // comparison impossible.
    EXPECT_LT(MeanColourError(original, loaded), 4.0);
}

TEST(MediaImageCodec, HigherJpegQualityIsLargerAndCloser)
{
    const Texture2D original = MakePattern(80, 60);
    const auto low = original.EncodeToJPG(10);
    const auto high = original.EncodeToJPG(95);
    EXPECT_LT(low.size(), high.size());
    // Both errors are measured against the same source, so only the quality setting separates
    // them.
    EXPECT_LT(MeanColourError(original, Decoded(high)), MeanColourError(original, Decoded(low)));
}

TEST(MediaImageCodec, GreyscaleJpegDecodesToOpaqueGrey)
{
    constexpr int Side = 16;
    std::vector<std::uint8_t> grey(Side * Side, 100);
    tjhandle encoder = tjInitCompress();
    ASSERT_NE(encoder, nullptr);
    // A null buffer with length 0 lets TurboJPEG allocate the output itself. That memory must go
    // back through tjFree, after the bytes have been copied into the vector.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // The pitch of 0 means tightly packed rows, here 16 bytes each. TJSAMP_GRAY writes a file with
    // a single brightness component, so the decoder has to spread it over red, green and blue.
    ASSERT_EQ(tjCompress2(encoder, grey.data(), Side, 0, Side, TJPF_GRAY, &buffer, &length, TJSAMP_GRAY, 95, 0), 0);
    const std::vector<std::uint8_t> jpeg(buffer, buffer + length);
    tjFree(buffer);
    tjDestroy(encoder);

    const Texture2D loaded = Decoded(jpeg);
    ASSERT_EQ(loaded.width(), Side);
    const Color32 pixel = loaded.GetPixel32(5, 7);
    // Only the brightness may be off by a rounding step. The three channels come from one
    // component, so they must match exactly.
    EXPECT_NEAR(pixel.r, 100, 1);
    EXPECT_EQ(pixel.g, pixel.r);
    EXPECT_EQ(pixel.b, pixel.r);
    EXPECT_EQ(pixel.a, 255);
}

// Two-pixel PNGs in the layouts other programs write; all decode to RGBA8.
struct PngLayoutCase {
    const char* name;
    std::uint8_t colorType;
    std::uint8_t bitDepth;
    std::vector<std::uint8_t> row;  // file layout, one row of two pixels
    std::vector<spng_plte_entry> palette;
    // Holds per-entry alpha for palette images and the transparent colour for truecolour ones.
    // When empty, no tRNS chunk is written.
    std::optional<spng_trns> transparency;
    Color32 first;
    Color32 second;
};

// GoogleTest finds this by argument type and prints the case name in failures instead of a dump of
// the struct's bytes.
void PrintTo(const PngLayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the PNG with libspng rather than PngCodec, so the decoder is tested on layouts
// independent of the engine's own encoder. The header, palette and transparency must be set before
// the encode call, which writes them out ahead of the pixels.
std::vector<std::uint8_t> EncodePngLayout(const PngLayoutCase& c)
{
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = 2;
    header.height = 1;
    header.bit_depth = c.bitDepth;
    header.color_type = c.colorType;
    spng_set_ihdr(ctx, &header);
    if (!c.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(c.palette.size());
        // The destination is libspng's fixed array of 256 entries, so a case must not list more
        // colours than that.
        std::copy(c.palette.begin(), c.palette.end(), plte.entries);
        spng_set_plte(ctx, &plte);
    }
    if (c.transparency) {
        spng_trns trns = *c.transparency;
        spng_set_trns(ctx, &trns);
    }
    // SPNG_FMT_PNG says that the row is already in the colour type and bit depth of the header, so
    // libspng does not convert it.
    const int rc = spng_encode_image(ctx, c.row.data(), c.row.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    EXPECT_EQ(rc, 0) << spng_strerror(rc);
    std::size_t length = 0;
    int error = 0;
    // The buffer can be fetched only once the image is finalised. Ownership passes to the caller,
    // who releases it with free, separately from the context.
    auto* png = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
    std::vector<std::uint8_t> bytes(png, png + length);
    std::free(png);
    spng_ctx_free(ctx);
    return bytes;
}

spng_trns PaletteAlpha(std::uint8_t first)
{
    // Zeroed first, then one alpha is given. Palette entries past n_type3_entries count as opaque,
    // so entry 1 decodes with alpha 255.
    spng_trns trns{};
    trns.n_type3_entries = 1;
    trns.type3_alpha[0] = first;
    return trns;
}

spng_trns ColourKey(std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    // In a truecolour PNG these three samples name one colour that is fully transparent. Pixels of
    // any other colour stay opaque.
    spng_trns trns{};
    trns.red = r;
    trns.green = g;
    trns.blue = b;
    return trns;
}

class MediaPngLayout : public ::testing::TestWithParam<PngLayoutCase> {};

TEST_P(MediaPngLayout, DecodesToRgba8)
{
    const PngLayoutCase& c = GetParam();
    const auto decoded = PngCodec::Decode(EncodePngLayout(c));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 2);
    ASSERT_EQ(decoded->height, 1);
    const std::uint8_t* p = decoded->rgba.data();
    // The extra parentheses stop the macro from splitting the braced value at its commas.
    EXPECT_EQ((Color32{p[0], p[1], p[2], p[3]}), c.first);
    EXPECT_EQ((Color32{p[4], p[5], p[6], p[7]}), c.second);
}

// The expected colours follow PNG rules. In grey1 the high bit is the first pixel, so 0b1000'0000
// gives 255 then 0. In rgb16 each sample repeats one byte, so 0x8080 becomes 128 whichever byte
// order is used. The colour-key pixel {1, 2, 3} keeps its colour and loses only its alpha.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MediaPngLayout,
    ::testing::Values(
        PngLayoutCase{"grey8", SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 200}, {}, {}, {0, 0, 0, 255}, {200, 200, 200, 255}},
        PngLayoutCase{"grey1", SPNG_COLOR_TYPE_GRAYSCALE, 1, {0b1000'0000}, {}, {}, {255, 255, 255, 255}, {0, 0, 0, 255}},
        PngLayoutCase{"grey_alpha8", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {10, 20, 30, 40}, {}, {},
                      {10, 10, 10, 20}, {30, 30, 30, 40}},
        PngLayoutCase{"palette_with_alpha", SPNG_COLOR_TYPE_INDEXED, 8, {0, 1}, {{255, 0, 0, 0}, {0, 0, 255, 0}},
                      PaletteAlpha(128), {255, 0, 0, 128}, {0, 0, 255, 255}},
        PngLayoutCase{"rgb16", SPNG_COLOR_TYPE_TRUECOLOR, 16, {0xFF, 0xFF, 0x80, 0x80, 0, 0, 0, 0, 0x40, 0x40, 0xFF, 0xFF},
                      {}, {}, {255, 128, 0, 255}, {0, 64, 255, 255}},
        PngLayoutCase{"rgb_colour_key", SPNG_COLOR_TYPE_TRUECOLOR, 8, {1, 2, 3, 9, 9, 9}, {}, ColourKey(1, 2, 3),
                      {1, 2, 3, 0}, {9, 9, 9, 255}}),
    [](const ::testing::TestParamInfo<PngLayoutCase>& info) { return std::string(info.param.name); });

// The folder name comes from the running test, so the path is known before SetUp creates it.
class MediaBadImage : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this fixture in parallel processes.
    std::filesystem::path dir_ = std::filesystem::path(TOBRIN_BINARY_DIR) / "test-media-bad-images" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override { std::filesystem::create_directories(dir_); }
    // Removes only this test's folder. The shared parent stays, because another process may still
    // be using it.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const auto path = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes)
{
    // Keeps the first half, so the signature and header survive and the data breaks off later. The
    // argument is a copy, and the caller's bytes stay whole.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    // Writes the highest byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0. The vector must
    // already reach at + 4, as nothing is appended.
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// A valid PNG whose header claims a huge size (with a correct checksum, so
// only the size check can refuse it).
std::vector<std::uint8_t> PngClaiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height)
{
    constexpr std::size_t HeaderChunk = 8;  // after the signature: length, "IHDR", data, CRC
    // The chunk starts at 8, and its length and type take 8 more bytes, so the width is at 16 and
    // the height at 20.
    PutBigEndian32(png, HeaderChunk + 8, width);
    PutBigEndian32(png, HeaderChunk + 12, height);
    // A PNG checksum covers the type and the data but not the length: 4 + 13 bytes from offset 12.
    // It must be computed after both patches, and is stored at 29, right behind the data.
    const auto crc = crc32(0, png.data() + HeaderChunk + 4, 4 + 13);
    PutBigEndian32(png, HeaderChunk + 8 + 13, static_cast<std::uint32_t>(crc));
    return png;
}

// A valid JPEG whose frame header claims width x height.
std::vector<std::uint8_t> JpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height)
{
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. The bound keeps i + 8, the last byte written, inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Behind the marker come two length bytes and one precision byte, so the size starts
            // at i + 5. JPEG stores the height before the width.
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
    // The iterators cannot convert to bytes, so the braces choose the range constructor. No
    // terminating zero is added.
    return {text.begin(), text.end()};
}

TEST_F(MediaBadImage, GivesNoTextureAndAnErrorLine)
{
    const Texture2D pattern = MakePattern(40, 30);
    std::vector<std::uint8_t> noise(500);
    // A fixed seed gives the same noise on each run. The unsigned arithmetic wraps by definition,
    // and the top byte is used because the low bits of such a generator repeat quickly.
    std::uint32_t seed = 12345;
    for (auto& byte : noise) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    std::vector<std::uint8_t> pngHeaderOnly = pattern.EncodeToPNG();
    // Eight bytes is exactly the PNG signature, so the format is recognisable but there is no
    // header chunk to read.
    pngHeaderOnly.resize(8);
    std::vector<std::uint8_t> badPngCrc = pattern.EncodeToPNG();
    // The signature takes 8 bytes and IHDR 25, so the next chunk starts at 33 and byte 40 is the
    // last letter of its type. The checksum covers the type, so it no longer matches.
    badPngCrc[40] ^= 0xFF;

    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    // The files are written while this array is initialised, so they all exist before the first
    // load.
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
        // A new capture for each case, so that an error from an earlier file cannot satisfy this
        // one.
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
    // Opens with the JPEG start marker but has no frame header, so there is no size to decode to.
    // The texture must keep its size, pixels and version, and the failure must still be logged.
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
    // Neither side is a multiple of 8, so a decoder that returned whole JPEG blocks would report a
    // larger size.
    const auto jpeg = MakePattern(123, 45).EncodeToJPG(80);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
    const auto texture = ImageLoader::FromFile(path);
    // Deleted before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the file behind.
    std::filesystem::remove(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 123);
    EXPECT_EQ(texture->height(), 45);
}

} // namespace
} // namespace engine
