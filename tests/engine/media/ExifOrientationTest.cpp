/*
 * Builds JPEGs with hand-made Exif blocks and checks that photos come out upright, or as stored
 * when the block is missing or malformed. A picture of six coloured blocks is encoded, Exif
 * segments are spliced in behind its start marker, and the decoded result is read back as a grid
 * of letters. TiffWriter makes the TIFF part in either byte order and lets a test write counts and
 * offsets that do not fit the data. Further tests overwrite or cut the segment byte by byte and
 * undo each turn by its inverse. The last ones check the image loader's limits on width and
 * height.
 */
#include "engine/core/Log.h"
#include "engine/media/ExifOrientation.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Six solid 16x16 blocks, "ABC" over "DEF": one block per chroma cell, so
// JPEG keeps every block's colour and any turn or mirror shows.
constexpr int Block = 16;
constexpr int StoredColumns = 3;
constexpr int StoredRows = 2;

struct Rgb {
    int r, g, b;
};

// Any two of these colours differ by more than 80 in at least one channel, so the tolerance of 40
// in BlockLayout can match only one letter. A new colour has to keep that distance.
Rgb BlockColour(char letter)
{
    switch (letter) {
    case 'A': return {230, 20, 20};
    case 'B': return {20, 230, 20};
    case 'C': return {20, 20, 230};
    case 'D': return {240, 240, 240};
    case 'E': return {15, 15, 15};
    default: return {235, 235, 20};
    }
}

std::vector<std::uint8_t> StoredJpeg()
{
    const std::string letters = "ABCDEF";
    const int width = StoredColumns * Block;
    const int height = StoredRows * Block;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Whole-number division finds the block: x 35, y 20 gives 1 * 3 + 2 = 5, the letter F.
            const Rgb c = BlockColour(letters[(y / Block) * StoredColumns + x / Block]);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    }
    return JpegCodec::Encode(rgba, width, height, 95);
}

// The letter grid seen in the image, rows joined by '/'; '?' where a block's
// centre matches no colour.
std::string BlockLayout(const DecodedImage& image)
{
    std::string layout;
    // Rows and columns come from the decoded size, so a quarter turn of the 48x32 picture reads as
    // three rows of two letters.
    for (int row = 0; row < image.height / Block; ++row) {
        if (row > 0) {
            layout += '/';
        }
        for (int column = 0; column < image.width / Block; ++column) {
            // Samples the block's centre, away from edges where JPEG mixes neighbouring colours.
            // Row 0, column 1 reads x 24, y 8.
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(row * Block + Block / 2) * image.width + column * Block +
                             Block / 2) * 4];
            char seen = '?';
            for (char letter : std::string("ABCDEF")) {
                const Rgb c = BlockColour(letter);
                if (std::abs(p[0] - c.r) < 40 && std::abs(p[1] - c.g) < 40 && std::abs(p[2] - c.b) < 40) {
                    seen = letter;
                }
            }
            layout += seen;
        }
    }
    return layout;
}

// A TIFF block in either byte order: header, IFD0 right after it, then any
// extra bytes.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : bigEndian_(bigEndian)
    {
        bytes_ = bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'};
        // 42 is the fixed TIFF magic number. The offset after it says that IFD0 starts at byte 8,
        // directly behind this header.
        U16(42);
        U32(8);
    }

    // The count is written as given and not compared with the entries that follow, so a test can
    // claim more than it writes.
    TiffWriter& Count(std::uint16_t entries)
    {
        U16(entries);
        return *this;
    }
    TiffWriter& Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        U16(tag);
        U16(type);
        U32(count);
        // A single SHORT fills the first two bytes of the four-byte value field in both byte
        // orders. Written as a 32-bit number, it would land in the last two bytes when big-endian.
        if (type == 3 && count == 1) {
            U16(static_cast<std::uint16_t>(value));
            U16(0);
        } else {
            U32(value);
        }
        return *this;
    }
    TiffWriter& NextIfd()
    {
        // A next-IFD offset of zero ends the chain.
        U32(0);
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }

    void U16(std::uint16_t v)
    {
        const std::uint8_t high = static_cast<std::uint8_t>(v >> 8);
        const std::uint8_t low = static_cast<std::uint8_t>(v);
        bytes_.push_back(bigEndian_ ? high : low);
        bytes_.push_back(bigEndian_ ? low : high);
    }
    void U32(std::uint32_t v)
    {
        // The half that comes first depends on the byte order, and the cast drops the other half.
        // 8 becomes 00 00 00 08 big-endian and 08 00 00 00 little-endian.
        U16(static_cast<std::uint16_t>(bigEndian_ ? v >> 16 : v));
        U16(static_cast<std::uint16_t>(bigEndian_ ? v : v >> 16));
    }

private:
    bool bigEndian_;
    std::vector<std::uint8_t> bytes_;
};

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t MakeTag = 0x010F;
// TIFF's field type codes, as written into an entry.
constexpr std::uint16_t Short = 3;
constexpr std::uint16_t Ascii = 2;
constexpr std::uint16_t Long = 4;

// A camera's IFD0: the maker's name first, so the reader has to walk past it.
std::vector<std::uint8_t> CameraTiff(bool bigEndian, std::uint16_t orientation)
{
    // The maker entry points to offset 200, beyond this 38-byte block, so the orientation must be
    // found without following it.
    return TiffWriter(bigEndian).Count(2).Entry(MakeTag, Ascii, 20, 200).Entry(OrientationTag, Short, 1, orientation)
        .NextIfd().Bytes();
}

std::vector<std::uint8_t> Segment(std::uint8_t marker, const std::vector<std::uint8_t>& payload)
{
    // A JPEG segment's length counts its own two bytes but not the marker, and is big-endian. The
    // 44-byte payload of a CameraTiff block gives 46.
    const std::size_t length = payload.size() + 2;
    std::vector<std::uint8_t> segment = {0xFF, marker, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
}

std::vector<std::uint8_t> ExifPayload(const std::vector<std::uint8_t>& tiff)
{
    // These six bytes mark an APP1 segment as Exif; the TIFF offsets count from the byte after
    // them.
    std::vector<std::uint8_t> payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return payload;
}

// The JPEG with the segments inserted right after its start-of-image marker.
std::vector<std::uint8_t> WithSegments(std::vector<std::uint8_t> jpeg,
                                       const std::vector<std::vector<std::uint8_t>>& segments)
{
    // Skips the two-byte start marker, so the JPEG must hold at least that much.
    auto at = jpeg.begin() + 2;
    for (const auto& segment : segments) {
        // Inserting may move the vector's storage, so the position is taken from the returned
        // iterator. Stepping past the new bytes keeps the segments in the order given.
        at = jpeg.insert(at, segment.begin(), segment.end()) + static_cast<std::ptrdiff_t>(segment.size());
    }
    return jpeg;
}

std::vector<std::uint8_t> WithExif(const std::vector<std::uint8_t>& tiff)
{
    return WithSegments(StoredJpeg(), {Segment(0xE1, ExifPayload(tiff))});
}

struct OrientationCase {
    // The Exif number, which is also the value of the matching Orientation.
    std::uint16_t value;
    const char* upright;
};

// What a viewer shows for each Exif value of the stored "ABC/DEF".
const OrientationCase OrientationCases[] = {
    {1, "ABC/DEF"}, {2, "CBA/FED"},    {3, "FED/CBA"},    {4, "DEF/ABC"},
    {5, "AD/BE/CF"}, {6, "DA/EB/FC"}, {7, "FC/EB/DA"}, {8, "CF/BE/AD"},
};

TEST(MediaExifOrientation, DecodedJpegIsUprightInBothByteOrders)
{
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : OrientationCases) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.value << (bigEndian ? " big" : " little")
                                            << "-endian");
            const auto jpeg = WithExif(CameraTiff(bigEndian, c.value));
            EXPECT_EQ(ExifOrientation::Read(jpeg), static_cast<Orientation>(c.value));
            // Decode applies the orientation itself, so the layout is already upright here.
            const auto image = JpegCodec::Decode(jpeg);
            ASSERT_TRUE(image);
            EXPECT_EQ(BlockLayout(*image), c.upright);
        }
    }
}

TEST(MediaExifOrientation, ExifAfterOtherSegmentsIsFound)
{
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    // The XMP text uses the same 0xE1 marker as Exif, so the reader must look at the payload too.
    // The 300-byte segment has length 302, which needs both length bytes to be skipped correctly.
    const auto jpeg = WithSegments(StoredJpeg(), {Segment(0xE1, {xmp.begin(), xmp.end()}),
                                                  Segment(0xE2, std::vector<std::uint8_t>(300, 7)),
                                                  {0xFF, 0xFF},  // fill bytes before the next marker
                                                  Segment(0xE1, ExifPayload(CameraTiff(true, 6)))});
    EXPECT_EQ(ExifOrientation::Read(jpeg), Orientation::Rotate90);
    const auto image = JpegCodec::Decode(jpeg);
    ASSERT_TRUE(image);
    EXPECT_EQ(BlockLayout(*image), "DA/EB/FC");
}

TEST(MediaExifOrientation, MissingOrMalformedExifLeavesThePhotoAsStored)
{
    auto truncated = CameraTiff(false, 6);
    // Header, count, the whole maker entry and six of the orientation entry's twelve bytes: 28 in
    // all.
    truncated.resize(8 + 2 + 12 + 6);  // the orientation entry cut in half
    std::vector<std::uint8_t> tooShort = {'I', 'I', 42, 0, 8, 0};

    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> segments;
    };
    // Where a case still holds an orientation entry of 6, using it would turn the picture, so a
    // reader that is too lenient shows up in the layout as well.
    const Case cases[] = {
        {"no Exif block", {}},
        {"Exif block of another APP segment", {Segment(0xE2, ExifPayload(CameraTiff(false, 6)))}},
        {"IFD truncated", {Segment(0xE1, ExifPayload(truncated))}},
        {"TIFF header cut short", {Segment(0xE1, ExifPayload(tooShort))}},
        {"empty Exif block", {Segment(0xE1, ExifPayload({}))}},
        {"IFD offset past the end",
         {Segment(0xE1, ExifPayload([] {
              TiffWriter tiff(true);
              tiff.Count(1).Entry(OrientationTag, Short, 1, 6);
              auto bytes = tiff.Bytes();
              bytes[4] = 0xFF;  // offset 0xFF000008
              return bytes;
          }()))}},
        {"IFD offset at the last byte",
         {Segment(0xE1, ExifPayload([] {
              auto bytes = TiffWriter(false).Bytes();
              // Lowest byte of the little-endian offset. From byte 7 of an eight-byte block, only
              // one byte is left for the two-byte entry count.
              bytes[4] = 7;
              return bytes;
          }()))}},
        {"huge entry count",
         {Segment(0xE1, ExifPayload(TiffWriter(false).Count(0xFFFF).Entry(OrientationTag, Short, 1, 6).Bytes()))}},
        {"unknown byte order",
         {Segment(0xE1, ExifPayload([] {
              auto bytes = CameraTiff(false, 6);
              bytes[0] = bytes[1] = 'X';
              return bytes;
          }()))}},
        {"wrong TIFF magic",
         {Segment(0xE1, ExifPayload([] {
              auto bytes = CameraTiff(true, 6);
              // Low byte of the big-endian magic number, changed from 42 to 43.
              bytes[3] = 43;
              return bytes;
          }()))}},
        {"orientation 0", {Segment(0xE1, ExifPayload(CameraTiff(false, 0)))}},
        {"orientation 9", {Segment(0xE1, ExifPayload(CameraTiff(true, 9)))}},
        {"orientation as a LONG",
         {Segment(0xE1, ExifPayload(TiffWriter(false).Count(1).Entry(OrientationTag, Long, 1, 6).Bytes()))}},
        {"orientation with two values",
         {Segment(0xE1, ExifPayload(TiffWriter(true).Count(1).Entry(OrientationTag, Short, 2, 6).Bytes()))}},
        {"no orientation tag",
         {Segment(0xE1, ExifPayload(TiffWriter(false).Count(1).Entry(MakeTag, Ascii, 20, 200).Bytes()))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto jpeg = WithSegments(StoredJpeg(), c.segments);
        EXPECT_EQ(ExifOrientation::Read(jpeg), Orientation::AsStored);
        const auto image = JpegCodec::Decode(jpeg);
        // Bad Exif data must not cost the picture: it still decodes, just without a turn.
        ASSERT_TRUE(image);
        EXPECT_EQ(BlockLayout(*image), "ABC/DEF");
    }
}

TEST(MediaExifOrientation, BrokenSegmentStructureReadsAsStored)
{
    const auto exif = Segment(0xE1, ExifPayload(CameraTiff(false, 6)));
    auto pastTheEnd = std::vector<std::uint8_t>{0xFF, 0xD8};
    pastTheEnd.insert(pastTheEnd.end(), exif.begin(), exif.end());
    // The segment's length now claims ten bytes more than the file has.
    pastTheEnd.resize(pastTheEnd.size() - 10);
    // A length of 1 is impossible, as the length field alone takes two bytes.
    std::vector<std::uint8_t> lengthOne = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 'E', 'x', 'i', 'f', 0, 0};
    // 0x12 stands where a marker's 0xFF has to be.
    std::vector<std::uint8_t> noMarker = {0xFF, 0xD8, 0x12};
    noMarker.insert(noMarker.end(), exif.begin(), exif.end());
    // 0xFFDA begins the scan data, and the search for Exif must end there even though a valid
    // segment follows.
    std::vector<std::uint8_t> afterScan = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02};
    afterScan.insert(afterScan.end(), exif.begin(), exif.end());
    // Starts directly with the Exif segment, without the 0xFFD8 of a JPEG.
    auto notJpeg = exif;

    const std::vector<std::uint8_t> inputs[] = {{}, {0xFF}, {0xFF, 0xD8}, pastTheEnd, lengthOne,
                                                noMarker, afterScan, notJpeg};
    for (const auto& bytes : inputs) {
        SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
        EXPECT_EQ(ExifOrientation::Read(bytes), Orientation::AsStored);
    }
}

// Under the sanitizers: every byte of the segment overwritten, and the file
// cut after every byte, must read without a stray access and give a valid value.
TEST(MediaExifOrientation, EveryDamagedOrCutExifBlockIsReadSafely)
{
    const std::vector<std::uint8_t> jpeg = WithExif(CameraTiff(false, 6));
    // Start marker, segment marker with length, Exif identifier and the 38-byte TIFF block: 2 + 4
    // + 6 + 38 = 50.
    const std::size_t segmentEnd = 2 + 4 + 6 + CameraTiff(false, 6).size();
    auto valid = [](Orientation o) {
        return static_cast<int>(o) >= 1 && static_cast<int>(o) <= 8;
    };
    // Starts behind the start marker, which stays whole in every input.
    for (std::size_t at = 2; at < segmentEnd; ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
            auto damaged = jpeg;
            damaged[at] = value;
            EXPECT_TRUE(valid(ExifOrientation::Read(damaged))) << "byte " << at << " = " << int(value);
        }
        // Holds the bytes before this position, so the Exif segment always lacks at least its last
        // byte and must be ignored.
        const std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(ExifOrientation::Read(cut), Orientation::AsStored) << "cut after " << at << " bytes";
    }
}

// Every turn undone by its inverse gives back the pixels, on a size that is
// neither square nor a whole number of tiles.
TEST(MediaExifOrientation, EachTurnIsUndoneByItsInverse)
{
    constexpr int width = 131;
    constexpr int height = 67;
    DecodedImage original;
    original.width = width;
    original.height = height;
    original.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < original.rgba.size(); ++i) {
        // The cast keeps the low byte, and the i / 251 term shifts the pattern as it goes on, so
        // that misplaced pixels show. Byte 502 gets 3514 + 2 = 3516, which is stored as 188.
        original.rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    // The two quarter turns undo each other and the rest undo themselves. The as-stored value is
    // left out, since it changes nothing and would fail the check for a difference below.
    const std::pair<Orientation, Orientation> inverses[] = {
        {Orientation::MirrorHorizontal, Orientation::MirrorHorizontal},
        {Orientation::Rotate180, Orientation::Rotate180},
        {Orientation::MirrorVertical, Orientation::MirrorVertical},
        {Orientation::Transpose, Orientation::Transpose},
        {Orientation::Rotate90, Orientation::Rotate270},
        {Orientation::Transverse, Orientation::Transverse},
        {Orientation::Rotate270, Orientation::Rotate90},
    };
    for (const auto& [turn, inverse] : inverses) {
        SCOPED_TRACE(static_cast<int>(turn));
        // Apply changes the image in place, so each pair works on its own copy.
        DecodedImage image = original;
        ExifOrientation::Apply(turn, image);
        // Without this, an Apply that did nothing would pass.
        EXPECT_NE(image.rgba, original.rgba);
        ExifOrientation::Apply(inverse, image);
        // A quarter turn swaps width and height, and its inverse has to swap them back.
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.rgba, original.rgba);
    }
}

TEST(MediaExifOrientation, LoaderGivesAPortraitPhotoUpright)
{
    const auto texture = ImageLoader::FromBytes(WithExif(CameraTiff(true, 8)));
    ASSERT_NE(texture, nullptr);
    // Orientation 8 is a quarter turn, so the stored 48x32 picture becomes 32 wide and 48 high.
    EXPECT_EQ(texture->width(), StoredRows * Block);
    EXPECT_EQ(texture->height(), StoredColumns * Block);
    // Stored top-right block C is shown top-left.
    const Color32 corner = texture->GetPixel32(Block / 2, Block / 2);
    // The bounds allow 40 either way around block C's colour of 20, 20, 230.
    EXPECT_LT(corner.r, 60);
    EXPECT_LT(corner.g, 60);
    EXPECT_GT(corner.b, 190);
}

std::vector<std::uint8_t> Grey(int width, int height)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 128);
}

TEST(MediaImageSizeLimit, SidesOverTheLimitAreRefusedWithALogLine)
{
    constexpr int limit = ImageLoader::MaxSide;
    // The sizes in the expected log texts below are written out for this limit, so they must
    // change along with it.
    static_assert(limit == 16384);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loads;
        const char* logged;
    };
    // The other side stays at 8 pixels or fewer, which keeps even the largest inputs small in
    // memory.
    const Case cases[] = {
        {"JPEG at the limit", JpegCodec::Encode(Grey(limit, 8), limit, 8, 75), true, nullptr},
        {"JPEG one wider", JpegCodec::Encode(Grey(limit + 1, 8), limit + 1, 8, 75), false, "16385x8"},
        {"JPEG one taller", JpegCodec::Encode(Grey(8, limit + 1), 8, limit + 1, 75), false, "8x16385"},
        {"PNG at the limit", PngCodec::Encode(Grey(1, limit), 1, limit), true, nullptr},
        {"PNG one wider", PngCodec::Encode(Grey(limit + 1, 1), limit + 1, 1), false, "16385x1"},
        {"PNG one taller", PngCodec::Encode(Grey(2, limit + 1), 2, limit + 1), false, "2x16385"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        const auto texture = ImageLoader::FromBytes(c.bytes);
        EXPECT_EQ(texture != nullptr, c.loads);
        if (c.logged) {
            // A refusal gives exactly one error line, and it names the size as width x height.
            ASSERT_EQ(capture.ErrorLines().size(), 1u);
            EXPECT_TRUE(capture.Contains(c.logged));
        } else {
            EXPECT_TRUE(capture.ErrorLines().empty());
        }
    }
}

// A JPEG whose frame header claims a zero width never reaches the pixels.
TEST(MediaImageSizeLimit, JpegOfZeroPixelsIsRefused)
{
    auto jpeg = JpegCodec::Encode(Grey(16, 16), 16, 16, 75);
    bool patched = false;
    // The bound keeps i + 8, the last byte written, inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size() && !patched; ++i) {
        // 0xFFC0 is the baseline frame header. After the marker come two length bytes, one of
        // precision and two of height, which puts the width at i + 7 and i + 8.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 7] = 0;
            jpeg[i + 8] = 0;
            patched = true;
        }
    }
    // If no such header was found, the JPEG would be intact and the refusal below would test
    // nothing.
    ASSERT_TRUE(patched);
    LogCapture capture;
    EXPECT_EQ(ImageLoader::FromBytes(jpeg), nullptr);
    EXPECT_FALSE(capture.ErrorLines().empty());
}

} // namespace
} // namespace engine
