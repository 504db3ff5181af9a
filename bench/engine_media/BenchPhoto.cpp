/*
 * Generates a picture by formula, stores it as a JPEG in the build folder and decodes it again for
 * benchmarks that want pixels. PhotoPixels asks PhotoPath for the file, so either can be called
 * first. Each does its work on the first call and returns the same object afterwards.
 */
#include "BenchPhoto.h"

#include "engine/core/FileBytes.h"
#include "engine/media/JpegCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// Smooth light and colour gradients, some fine detail and sensor-like noise:
// compresses like a photo, not like a flat test card.
std::vector<std::uint8_t> SyntheticPhoto()
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(PhotoWidth) * PhotoHeight * 4);
    // A fixed seed gives the same picture in every run, which keeps results comparable.
    std::uint32_t seed = 20240601;
    for (int y = 0; y < PhotoHeight; ++y) {
        for (int x = 0; x < PhotoWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the noise lies between -8 and 7.
            const int noise = static_cast<int>(seed >> 28) - 8;
            const double fx = x / double(PhotoWidth);
            const double fy = y / double(PhotoHeight);
            const double light = 0.6 + 0.4 * std::sin(fx * 3.1 + fy * 1.7);
            const double detail = 12 * std::sin(x * 0.09) * std::cos(y * 0.07);
            auto channel = [&](double base) {
                // Detail and noise can push a value past either end, so it is clamped before the
                // cast to a byte.
                return static_cast<std::uint8_t>(std::clamp(base * light + detail + noise, 0.0, 255.0));
            };
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * PhotoWidth + x) * 4];
            p[0] = channel(90 + 120 * fy);
            p[1] = channel(140 + 60 * std::sin(fx * 6));
            p[2] = channel(200 - 130 * fy);
            p[3] = 255;
        }
    }
    return rgba;
}

} // namespace

const std::filesystem::path& PhotoPath()
{
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::path(TOBRIN_BINARY_DIR) / "bench-photo-12mp.jpg";
        const auto jpeg = engine::JpegCodec::Encode(SyntheticPhoto(), PhotoWidth, PhotoHeight, 90);
        // The temporary stream closes at the end of this statement, so the file is written out
        // before its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return file;
    }();
    return path;
}

const engine::PixelBuffer& PhotoPixels()
{
    static const engine::PixelBuffer pixels = [] {
        const auto decoded = engine::JpegCodec::Decode(*engine::ReadFileBytes(PhotoPath()));
        if (!decoded) {
            throw std::runtime_error("benchmark photo does not decode");
        }
        return decoded->rgba;
    }();
    return pixels;
}

} // namespace bench
