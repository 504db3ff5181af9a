#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/design/PhotoCache.h"
#include "app/shell/SingletonMono.h"

namespace engine {
class Texture2D;
}

namespace app {

// The app's one place for user images: imports from the gallery after the media permission,
// names them in the photo library folder, loads image files and keeps the texture cache.
class PhotoManager : public SingletonMono<PhotoManager>, public PhotoCache {
public:
    using Texture = std::shared_ptr<engine::Texture2D>;
    // (texture or none, library path or none, width, height); the sizes are always 0.
    using SelectMediaCallback = std::function<void(Texture, std::optional<std::string>, int, int)>;

    static constexpr const char* PhotoCachePath = "/PhotoLibrary/";
    static constexpr const char* PermissionTip =
        "<size=20>请允许“访问媒体”权限,可以随时通过系统设置对授权进行管理\n"
        "为了帮助您更灵活地使用自定义照片来制作角色相关内容。\n</size>";

    // The texture cache; keys are full file paths, compared exactly.
    std::map<std::string, Texture> TexMap;

    // The persistent data folder followed by "/PhotoLibrary/", fixed on first use.
    std::string PhotoLibraryPath() const override;
    std::string GetPath(const std::string& fileName) const { return fileName; }

    // Finishes or drops a design save that a crash cut off, before anything reads the library.
    void Awake() override;
    void OpenMobileAlbum(SelectMediaCallback onGetMedia, bool dontCache);
    void LoadFromAlbumTips();
    void Update() override;
    void LoadFromAlbum();
    void OnSelectMedia(std::optional<std::string> path);
    std::string ModifyFileNameForIos(const std::string& fileName) const;

    Texture LoadTexture2D(const std::string& path, bool dontCache);
    void CacheTexture(const std::string& path, Texture texture);
    bool GetCacheTexture(const std::string& path, Texture& texture) const;
    Texture GetCacheTexture(const std::string& path) const override;
    void ClearPhoto();

private:
    Texture InnerLoadTexture2D(std::optional<std::string>& path);

    mutable std::string path;
    SelectMediaCallback curSelectMedia;
    bool curDontCache = false;
    bool checkPermission = false;
};

}  // namespace app
