#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// RGBA8 pixels as a codec produced them, rows top to bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

} // namespace engine
