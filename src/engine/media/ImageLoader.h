#pragma once

#include "engine/media/JpegCodec.h"
#include "engine/media/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

namespace engine {

// Files and byte buffers to textures at the image's own size, JPEGs turned
// upright by their Exif orientation. A missing, truncated or non-image input,
// or an image with a side of 0 or over MaxSide pixels, yields nullptr and an
// engine::Log::Error line.
class ImageLoader {
public:
    // The same for PNG as for JPEG, which refuses larger sides before decoding.
    static constexpr int MaxSide = JpegCodec::MaxSide;

    static std::shared_ptr<Texture2D> FromBytes(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& path);

private:
    static bool HasAllowedSize(const Texture2D& texture, std::string_view source);
};

} // namespace engine
