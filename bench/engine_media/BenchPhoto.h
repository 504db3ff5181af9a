#pragma once

#include "engine/media/PixelBuffer.h"

#include <filesystem>

namespace bench {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
constexpr double PhotoMegapixels = PhotoWidth * PhotoHeight / 1e6;

// A 12-megapixel JPEG of a synthetic photo, written once per run.
const std::filesystem::path& PhotoPath();

// That JPEG decoded, as a cached photo is held before it is PNG-encoded.
const engine::PixelBuffer& PhotoPixels();

} // namespace bench
