/*
 * Checks the PNG writer at the level of the file format, over image sizes, alpha, compression
 * levels and thread counts. Each image is encoded, split into chunks by a small parser written
 * here, and its IDAT data is joined and inflated with plain zlib. Only then is PngCodec's own
 * decoder used to compare pixels, so a mistake shared by encoder and decoder can still show. A
 * last test checks that bad arguments throw.
 */
#include "engine/media/PngCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Decides the expected colour type: Opaque should be written as RGB, and the other two as RGBA.
enum class Alpha { Opaque, Varied, LastPixelOnly };

// A gradient with noise, and the alpha asked for.
std::vector<std::uint8_t> Pixels(int width, int height, Alpha alpha)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The four bytes of a pixel share one base value from 0 to 250, and the top three bits of
        // seed add 0 to 7. The sum can reach 257, which the cast wraps to 1.
        const auto gradient = static_cast<std::uint8_t>(i / 4 % 251);
        rgba[i] = static_cast<std::uint8_t>(gradient + (seed >> 29));
        if (i % 4 == 3) {
            rgba[i] = alpha == Alpha::Varied ? static_cast<std::uint8_t>(seed >> 24) : 255;
        }
    }
    if (alpha == Alpha::LastPixelOnly) {
        // One step below opaque, in the very last byte: a scan for transparency that stops early
        // or tolerates small differences would miss it.
        rgba.back() = 254;
    }
    return rgba;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    // Each byte is widened to unsigned before the shift, so a high first byte does not shift into
    // the sign bit of an int. The bytes 00 00 02 80 give 640.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks of a PNG; fails the test on a bad signature, length or CRC.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png)
{
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    std::size_t at = 8;
    while (at < png.size()) {
        // Twelve bytes are the length, type and CRC around the data. The first test must come
        // first: it makes reading the length legal and keeps the unsigned subtraction from
        // wrapping. With 20 bytes left, a claimed length of 9 fails because only 8 remain.
        if (png.size() - at < 12 || png.size() - at - 12 < BigEndian32(&png[at])) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end";
            return chunks;
        }
        const std::size_t length = BigEndian32(&png[at]);
        const std::uint8_t* type = &png[at + 4];
        // The checksum runs from the type to the end of the data, and the stored value follows
        // directly.
        EXPECT_EQ(crc32(0, type, static_cast<uInt>(4 + length)), BigEndian32(type + 4 + length)) << "CRC at " << at;
        chunks.push_back({std::string(type, type + 4), std::vector<std::uint8_t>(type + 4, type + 4 + length)});
        // Moves on by at least 12 bytes even for an empty chunk such as IEND, so the loop always
        // ends.
        at += 12 + length;
    }
    return chunks;
}

struct EncodeCase {
    const char* name;
    int width;
    int height;
    Alpha alpha;
    int level;
    // A request, not a promise: small images given 4 threads are still expected to have a single
    // IDAT chunk.
    int threads;
    bool severalIdat;  // the rows are deflated in bands, one IDAT chunk each
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MediaPngEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(MediaPngEncode, WritesAValidFileThatDecodesToTheSamePixels)
{
    const EncodeCase& c = GetParam();
    const bool opaque = c.alpha == Alpha::Opaque;
    const auto pixels = Pixels(c.width, c.height, c.alpha);
    const auto png = PngCodec::Encode(pixels, c.width, c.height, c.level, c.threads);

    const auto chunks = Chunks(png);
    // A header, at least one data chunk and an end chunk. This also protects the front and back
    // accesses below.
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks.front().type, "IHDR");
    ASSERT_EQ(chunks.front().data.size(), 13u);
    EXPECT_EQ(BigEndian32(&chunks.front().data[0]), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(&chunks.front().data[4]), static_cast<std::uint32_t>(c.height));
    // Byte 9 follows the width, height and bit depth. Type 2 is RGB and 6 is RGBA.
    EXPECT_EQ(chunks.front().data[9], opaque ? 2 : 6) << "colour type";
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.empty());
    std::vector<std::uint8_t> stream;
    std::size_t idatCount = 0;
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
        ASSERT_EQ(chunks[i].type, "IDAT");
        // The order in the file matters, since IDAT chunks are pieces of one zlib stream and
        // cannot be inflated separately.
        stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
        ++idatCount;
    }
    EXPECT_EQ(idatCount > 1, c.severalIdat) << idatCount << " IDAT chunks";

    // zlib on its own: the joined bands must be one stream with a correct
    // header and checksum, holding exactly the filtered rows.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(c.width) * (opaque ? 3 : 4);
    // The spare byte leaves room for a stream that is one byte too long, which the length check
    // then reports. uncompress takes the capacity in length and replaces it with the size
    // produced.
    std::vector<std::uint8_t> rows(rowBytes * c.height + 1);
    uLongf length = static_cast<uLongf>(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    EXPECT_EQ(length, rowBytes * c.height);

    const auto decoded = PngCodec::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    EXPECT_TRUE(std::equal(decoded->rgba.begin(), decoded->rgba.end(), pixels.begin(), pixels.end()));
}

// The 640x480 cases differ in threads, level and alpha, and split only when more than one thread
// is asked for. The tall image has tiny rows but enough of them to split. The long row holds
// 120001 filtered bytes and still gives one chunk, as there is no second row to hand to another
// band.
INSTANTIATE_TEST_SUITE_P(
    Images, MediaPngEncode,
    ::testing::Values(EncodeCase{"one_opaque_pixel", 1, 1, Alpha::Opaque, 1, 4, false},
                      EncodeCase{"one_clear_pixel", 1, 1, Alpha::Varied, 1, 4, false},
                      EncodeCase{"one_column", 1, 300, Alpha::Opaque, 1, 4, false},
                      EncodeCase{"one_row", 300, 1, Alpha::Varied, 1, 4, false},
                      EncodeCase{"small_with_alpha", 37, 23, Alpha::Varied, 1, 1, false},
                      EncodeCase{"photo_on_one_thread", 640, 480, Alpha::Opaque, 1, 1, false},
                      EncodeCase{"photo_on_two_threads", 640, 480, Alpha::Opaque, 1, 2, true},
                      EncodeCase{"photo_on_four_threads", 640, 480, Alpha::Opaque, 1, 4, true},
                      EncodeCase{"alpha_on_three_threads", 640, 480, Alpha::Varied, 1, 3, true},
                      EncodeCase{"stored_bands", 640, 480, Alpha::Opaque, 0, 4, true},
                      EncodeCase{"smallest_bands", 640, 480, Alpha::Varied, 9, 4, true},
                      EncodeCase{"tall_and_narrow", 8, 30000, Alpha::Varied, 1, 4, true},
                      // Any pixel that is not opaque keeps the alpha channel.
                      EncodeCase{"alpha_only_in_the_last_pixel", 2000, 3, Alpha::LastPixelOnly, 1, 4, false},
                      EncodeCase{"one_long_row", 30000, 1, Alpha::Varied, 1, 4, false}),
    [](const ::testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(MediaPngEncodeArguments, RefusesWhatItCannotEncode)
{
    // Holds 4 * 3 * 4 = 48 bytes. The 4x2 case needs only 32, so even a buffer that is too large
    // must be refused.
    const auto pixels = Pixels(4, 3, Alpha::Opaque);
    struct Case {
        const char* name;
        int width;
        int height;
        int level;
        int threads;
    };
    const Case cases[] = {
        {"buffer larger than the size", 4, 2, 1, 1},
        {"zero width", 0, 3, 1, 1},
        {"level below 0", 4, 3, -1, 1},
        {"level above 9", 4, 3, 10, 1},
        {"no thread", 4, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(PngCodec::Encode(pixels, c.width, c.height, c.level, c.threads), std::invalid_argument);
    }
    // The same buffer with valid arguments at the top level must pass, which shows that the throws
    // above come from the changed values.
    EXPECT_NO_THROW(PngCodec::Encode(pixels, 4, 3, 9, 1));
}

} // namespace
} // namespace engine
