/*
 * Finds the Exif orientation in a JPEG's bytes and rearranges decoded pixels to match. Read chains
 * two steps: FindExifTiff walks the marker segments to the Exif payload, and ReadFromTiff searches
 * that payload's first directory for the tag. A failure in the first step gives an empty span,
 * which the second rejects as too short, so both end as AsStored. Apply turns the orientation into
 * a SourceWalk, a start and two steps through the stored pixels, so one copy loop serves every
 * orientation.
 */
#include "engine/media/ExifOrientation.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace engine {

namespace {

constexpr std::uint8_t MarkerStart = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t App1 = 0xE1;
// The length is explicit because a view built from the literal alone would stop at the first NUL.
constexpr std::string_view ExifSignature{"Exif\0\0", 6};

constexpr std::uint16_t TiffMagic = 42;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t IfdEntrySize = 12;

// Quarter turns read the source by columns; tiles keep those reads in cache.
constexpr int TileSide = 64;

std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Integers of the TIFF block, in the byte order its header names.
struct Tiff {
    std::span<const std::uint8_t> bytes;
    bool bigEndian = false;

    // Subtracting instead of adding avoids wrap-around for a large `at`, and the first test keeps
    // the subtraction from going below zero.
    bool Holds(std::size_t at, std::size_t size) const { return at <= bytes.size() && size <= bytes.size() - at; }

    // Neither U16 nor U32 checks bounds: callers first test the block's size or call Holds.
    std::uint16_t U16(std::size_t at) const
    {
        return bigEndian ? ReadBigEndian16(bytes, at) : static_cast<std::uint16_t>(bytes[at + 1] << 8 | bytes[at]);
    }

    std::uint32_t U32(std::size_t at) const
    {
        const std::uint32_t first = U16(at);
        const std::uint32_t second = U16(at + 2);
        return bigEndian ? (first << 16 | second) : (second << 16 | first);
    }
};

// The TIFF block of the first Exif APP1 segment before the image data, or
// an empty span.
std::span<const std::uint8_t> FindExifTiff(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.size() < 2 || jpeg[0] != MarkerStart || jpeg[1] != StartOfImage) {
        return {};
    }
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != MarkerStart) {
            return {};
        }
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == MarkerStart) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == StartOfScan || marker == EndOfImage) {
            return {};
        }
        const std::size_t length = ReadBigEndian16(jpeg, at + 2);  // counts itself, not the marker
        // The loop condition guarantees four bytes from `at`, so the subtraction cannot wrap. A
        // length under 2 would not even cover its own field and would make the payload size below
        // wrap.
        if (length < 2 || length > jpeg.size() - at - 2) {
            return {};
        }
        const auto payload = jpeg.subspan(at + 4, length - 2);
        // APP1 is also used for other data such as XMP, so the signature decides and the walk goes
        // on past segments without it.
        if (marker == App1 && payload.size() >= ExifSignature.size() &&
            std::equal(ExifSignature.begin(), ExifSignature.end(), payload.begin())) {
            return payload.subspan(ExifSignature.size());
        }
        // A segment at 2 with length 16 puts the next marker at 20: 2 marker bytes, then 16
        // counted ones.
        at += 2 + length;
    }
    return {};
}

Orientation ReadFromTiff(const std::span<const std::uint8_t> bytes)
{
    // The TIFF header takes eight bytes: byte order, magic number and the offset of the first
    // directory.
    if (bytes.size() < 8) {
        return Orientation::AsStored;
    }
    Tiff tiff{bytes};
    if (bytes[0] == 'M' && bytes[1] == 'M') {
        tiff.bigEndian = true;
    } else if (!(bytes[0] == 'I' && bytes[1] == 'I')) {
        return Orientation::AsStored;
    }
    if (tiff.U16(2) != TiffMagic) {
        return Orientation::AsStored;
    }
    // The offset counts from the start of the TIFF block, which is why the Exif signature was cut
    // off before.
    const std::size_t ifd = tiff.U32(4);
    if (!tiff.Holds(ifd, 2)) {
        return Orientation::AsStored;
    }
    const std::size_t count = tiff.U16(ifd);
    const std::size_t entries = ifd + 2;
    // One check covers every entry read in the loop. count is at most 65535, so the product cannot
    // overflow.
    if (!tiff.Holds(entries, count * IfdEntrySize)) {
        return Orientation::AsStored;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // An entry holds the tag at 0, the type at 2, the value count at 4 and the value at 8.
        const std::size_t entry = entries + i * IfdEntrySize;
        if (tiff.U16(entry) != OrientationTag) {
            continue;
        }
        const std::uint16_t value = tiff.U16(entry + 8);  // a single SHORT sits at the start of the value field
        // The first orientation entry decides, even when it is malformed; later ones are not
        // tried. The range test makes the cast below yield a named enumerator.
        if (tiff.U16(entry + 2) != ShortType || tiff.U32(entry + 4) != 1 || value < 1 || value > 8) {
            return Orientation::AsStored;
        }
        return static_cast<Orientation>(value);
    }
    return Orientation::AsStored;
}

// Where the upright image's pixel (x, y) comes from in the stored one:
// first + x * stepX + y * stepY, in pixels.
struct SourceWalk {
    std::ptrdiff_t first;
    std::ptrdiff_t stepX;
    std::ptrdiff_t stepY;
};

// Takes the stored width and height, not the upright ones. For a stored 3x2 image, Rotate90 gives
// first 3, stepX -3 and stepY 1, so the upright rows read pixels 3 0, 4 1 and 5 2: the bottom-left
// pixel moves to the top left.
SourceWalk WalkFor(Orientation orientation, std::ptrdiff_t width, std::ptrdiff_t height)
{
    const std::ptrdiff_t last = width * height - 1;
    const std::ptrdiff_t lastRow = (height - 1) * width;
    switch (orientation) {
    case Orientation::AsStored:
        break;
    case Orientation::MirrorHorizontal:
        return {width - 1, -1, width};
    case Orientation::Rotate180:
        return {last, -1, -width};
    case Orientation::MirrorVertical:
        return {lastRow, 1, -width};
    case Orientation::Transpose:
        return {0, width, 1};
    case Orientation::Rotate90:
        return {lastRow, -width, 1};
    case Orientation::Transverse:
        return {last, -width, -1};
    case Orientation::Rotate270:
        return {width - 1, width, -1};
    }
    return {0, 1, width};
}

bool SwapsSides(Orientation orientation)
{
    // Depends on the numeric order of the enumerators: the four that swap sides are 5 to 8.
    return static_cast<int>(orientation) >= static_cast<int>(Orientation::Transpose);
}

} // namespace

Orientation ExifOrientation::Read(std::span<const std::uint8_t> jpeg)
{
    return ReadFromTiff(FindExifTiff(jpeg));
}

void ExifOrientation::Apply(Orientation orientation, DecodedImage& image)
{
    if (orientation == Orientation::AsStored || image.width <= 0 || image.height <= 0) {
        return;
    }
    const int width = SwapsSides(orientation) ? image.height : image.width;
    const int height = SwapsSides(orientation) ? image.width : image.height;
    const SourceWalk walk = WalkFor(orientation, image.width, image.height);
    const std::uint8_t* source = image.rgba.data();
    // A second buffer is needed because writing in place would overwrite pixels not yet read. Its
    // bytes start uninitialised, and the tiles together write each pixel once.
    PixelBuffer upright(image.rgba.size());
    for (int tileY = 0; tileY < height; tileY += TileSide) {
        for (int tileX = 0; tileX < width; tileX += TileSide) {
            const int endY = std::min(height, tileY + TileSide);
            const int endX = std::min(width, tileX + TileSide);
            for (int y = tileY; y < endY; ++y) {
                std::uint8_t* out = &upright[(static_cast<std::size_t>(y) * width + tileX) * 4];
                // Recomputed at each tile row's start; within the row, adding stepX is enough. The
                // offset counts pixels and becomes bytes at the copy.
                std::ptrdiff_t from = walk.first + tileX * walk.stepX + y * walk.stepY;
                for (int x = tileX; x < endX; ++x, from += walk.stepX, out += 4) {
                    std::memcpy(out, source + from * 4, 4);
                }
            }
        }
    }
    image.width = width;
    image.height = height;
    image.rgba = std::move(upright);
}

} // namespace engine
