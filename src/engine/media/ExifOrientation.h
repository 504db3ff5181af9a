#pragma once

#include "engine/media/DecodedImage.h"

#include <cstdint>
#include <span>

namespace engine {

// How a camera marked the stored pixels of a JPEG to be turned for viewing
// (the Exif values). Phones store most portrait photos sideways and say so.
enum class Orientation : std::uint16_t {
    AsStored = 1,
    MirrorHorizontal = 2,
    Rotate180 = 3,
    MirrorVertical = 4,
    Transpose = 5,   // mirrored across the top-left to bottom-right diagonal
    Rotate90 = 6,    // clockwise
    Transverse = 7,  // mirrored across the top-right to bottom-left diagonal
    Rotate270 = 8,   // clockwise, i.e. a quarter turn anticlockwise
};

// The orientation tag of a JPEG's Exif block, and the turn that puts its
// pixels upright.
class ExifOrientation {
public:
    // AsStored when the bytes hold no Exif block or no orientation tag, and
    // when the block is malformed in any way (every read is bounds-checked).
    static Orientation Read(std::span<const std::uint8_t> jpeg);
    // Rotates and mirrors the pixels; the turns by a quarter swap width and height.
    static void Apply(Orientation orientation, DecodedImage& image);
};

} // namespace engine
