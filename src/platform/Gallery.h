#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Texture2D;
}

namespace platform {

// The answer of a media permission check.
enum class MediaPermission { Granted, Denied, ShouldAsk };

// The phone's gallery package: the media permission, the image picker and image file loading.
class Gallery {
public:
    // The picked file's path, or none when the user cancelled.
    using PickCallback = std::function<void(std::optional<std::string> path)>;
    virtual ~Gallery() = default;

    // The read permission for images.
    virtual MediaPermission CheckPermission() = 0;
    // Asks the user after a ShouldAsk; true when granted.
    virtual bool RequestPermission() = 0;
    // Opens the picker; onPicked runs once, on the main thread, when it closes.
    virtual void GetImageFromGallery(PickCallback onPicked, const std::string& title,
                                     const std::string& mime) = 0;
    // The image file at full resolution, readable from the processor side; none when the file
    // is missing, not an image, truncated, or has a side of 0 or over engine::ImageLoader::MaxSide
    // pixels (logged).
    virtual std::shared_ptr<engine::Texture2D> LoadImageAtPath(const std::string& path) = 0;

    // The one the app's components use; not owned, null unsets it.
    static void SetCurrent(Gallery* gallery) { current_ = gallery; }
    // Throws std::logic_error when none is set.
    static Gallery& Current();

private:
    static inline Gallery* current_ = nullptr;
};

}  // namespace platform
