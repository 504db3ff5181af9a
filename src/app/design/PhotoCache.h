#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace app {

// What the design records need of the photo library: its folder and its texture cache.
class PhotoCache {
public:
    virtual ~PhotoCache() = default;

    // The library folder, ending in "/PhotoLibrary/".
    virtual std::string PhotoLibraryPath() const = 0;
    // The texture cached under exactly path, or none.
    virtual std::shared_ptr<engine::Texture2D> GetCacheTexture(const std::string& path) const = 0;
};

}  // namespace app
