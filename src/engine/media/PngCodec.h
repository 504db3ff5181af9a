#pragma once

#include "engine/media/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PNG decoding through libspng; encoding of our own over zlib. Encoding
// favours speed (every cached photo is encoded again for each upload) and
// stays lossless: opaque images are stored as RGB, every row with the "up"
// filter (of the five, the one that leaves a photo smallest, in about the
// same time as the others), and the rows are deflated in bands on several
// threads.
class PngCodec {
public:
    // zlib's level 1, its fastest that still compresses: at 2 a photo comes
    // out 2 % smaller and takes a few per cent longer.
    static constexpr int DefaultCompressionLevel = 1;

    // One thread a core, at most four: four already make a photo's encode
    // several times faster, and the rest of the app keeps its cores.
    static int DefaultEncodeThreads();

    // nullopt and *error set on any malformed or truncated input.
    static std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // compressionLevel: zlib's deflate level, 0 (stored) to 9 (smallest).
    // threads: at most this many deflate at once; small images use one.
    // Throws std::invalid_argument on a size mismatch, a level outside 0-9 or
    // fewer than one thread.
    static std::vector<std::uint8_t> Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                            int compressionLevel = DefaultCompressionLevel,
                                            int threads = DefaultEncodeThreads());
};

} // namespace engine
