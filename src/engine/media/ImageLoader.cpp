/*
 * Decodes image bytes into a texture and then checks its size, returning null if either step
 * fails. FromFile reads the bytes from disk first and names the texture after the file.
 */
#include "engine/media/ImageLoader.h"

#include "engine/core/Log.h"
#include "engine/core/FileBytes.h"

namespace engine {

std::shared_ptr<Texture2D> ImageLoader::FromBytes(std::span<const std::uint8_t> bytes)
{
    auto texture = std::make_shared<Texture2D>(0, 0);
    // The size is known only after LoadImage, so the order matters; a failed load skips the size
    // check and its log line.
    if (!texture->LoadImage(bytes) || !HasAllowedSize(*texture, "image bytes")) {
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> ImageLoader::FromFile(const std::filesystem::path& path)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error(fmt::format("Image file not readable: {}", path.string()));
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(*bytes)) {
        Log::Error(fmt::format("Image file not loaded: {}", path.string()));
        return nullptr;
    }
    if (!HasAllowedSize(*texture, path.string())) {
        return nullptr;
    }
    // The folder and extension are dropped: photos/cat.jpg gives "cat".
    texture->name = path.stem().string();
    return texture;
}

// Both limits are inclusive. `source` only identifies the image in the log line.
bool ImageLoader::HasAllowedSize(const Texture2D& texture, std::string_view source)
{
    if (texture.width() > 0 && texture.height() > 0 && texture.width() <= MaxSide && texture.height() <= MaxSide) {
        return true;
    }
    Log::Error(fmt::format("Image size {}x{} refused (1 to {} pixels on a side): {}", texture.width(),
                           texture.height(), MaxSide, source));
    return false;
}

} // namespace engine
