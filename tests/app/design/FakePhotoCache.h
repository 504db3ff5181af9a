#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/design/PhotoCache.h"
#include "engine/media/Texture2D.h"

namespace app::testing {

// A photo library whose cache holds exactly what a test puts in it.
class FakePhotoCache : public PhotoCache {
public:
    explicit FakePhotoCache(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

    std::string PhotoLibraryPath() const override { return libraryPath_; }
    std::shared_ptr<engine::Texture2D> GetCacheTexture(const std::string& path) const override {
        const auto found = textures_.find(path);
        return found == textures_.end() ? nullptr : found->second;
    }

    // A small texture of one colour, cached under path.
    std::shared_ptr<engine::Texture2D> Cache(const std::string& path, engine::Color32 colour = {200, 40, 90, 255}) {
        auto texture = std::make_shared<engine::Texture2D>(4, 3);
        texture->Fill(colour);
        textures_[path] = texture;
        return texture;
    }

private:
    std::string libraryPath_;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> textures_;
};

}  // namespace app::testing
