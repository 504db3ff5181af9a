#pragma once

#include "engine/media/PixelBuffer.h"

namespace engine {

// RGBA8 pixels as a codec produced them, rows top to bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;
};

} // namespace engine
