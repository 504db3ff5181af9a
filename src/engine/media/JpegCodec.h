#pragma once

#include "engine/media/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// JPEG through TurboJPEG. Decoded images come back as opaque RGBA8, turned
// upright by the Exif orientation the camera recorded.
class JpegCodec {
public:
    // Larger sides are refused before any pixel memory is taken: at this
    // size one photo already holds 1 GiB.
    static constexpr int MaxSide = 16384;

    static std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // quality 1..100 (clamped); alpha is dropped.
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height, int quality);
};

} // namespace engine
