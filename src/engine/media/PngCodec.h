#pragma once

#include "engine/media/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PNG through libspng. Encoding favours speed (every cached photo is encoded
// again for each upload): a fast zlib level and a single cheap row filter,
// still lossless.
class PngCodec {
public:
    static constexpr int DefaultCompressionLevel = 1;

    // nullopt and *error set on any malformed or truncated input.
    static std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                            int compressionLevel = DefaultCompressionLevel);
};

} // namespace engine
