#pragma once

#include "engine/media/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

// Files and byte buffers to textures at the image's own size. A missing,
// truncated or non-image input yields nullptr and one engine::Log::Error line.
class ImageLoader {
public:
    static std::shared_ptr<Texture2D> FromBytes(std::span<const std::uint8_t> bytes);
    static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& path);
};

} // namespace engine
