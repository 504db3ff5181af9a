/*
 * Turns a gallery pick into a texture with a path in the photo library, and serves textures by
 * path from an in-memory cache. OpenMobileAlbum stores the callback and the cache choice,
 * LoadFromAlbumTips raises a flag, a later Update opens the gallery, and OnSelectMedia loads the
 * pick and answers. One callback and one cache choice are held at a time, so a newer request
 * replaces an unanswered one.
 */
#include "app/photos/PhotoManager.h"

#include <date/date.h>

#include <filesystem>

#include "app/design/AlbumPhotoSaver.h"
#include "app/reminders/TimeManager.h"
#include "app/shell/UIManager.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/media/Texture2D.h"
#include "platform/Gallery.h"

namespace app {

std::string PhotoManager::PhotoLibraryPath() const {
    if (path.empty()) path = engine::Application::persistentDataPath() + PhotoCachePath;
    return path;
}

void PhotoManager::Awake() { AlbumPhotoSaver(*this).RecoverInterruptedSave(); }

void PhotoManager::OpenMobileAlbum(SelectMediaCallback onGetMedia, bool dontCache) {
    curSelectMedia = std::move(onGetMedia);
    curDontCache = dontCache;
    LoadFromAlbumTips();
}

void PhotoManager::LoadFromAlbumTips() {
    // A request already waiting for Update is enough; a second call must not show the tip again.
    if (checkPermission) return;
    if (!UserFunctionData::Instance().IsFirstPermission())
        UIManager::Instance().ShowTips(PermissionTip, true);
    checkPermission = true;
}

void PhotoManager::Update() {
    // One frame late, so the permission tip is drawn before the system dialog or gallery covers it.
    if (!checkPermission) return;
    // Lowered before the gallery opens, so one request opens it once and not on each frame.
    checkPermission = false;
    LoadFromAlbum();
}

void PhotoManager::LoadFromAlbum() {
    platform::Gallery& gallery = platform::Gallery::Current();
    const platform::MediaPermission permission = gallery.CheckPermission();
    // The system is asked only in the ShouldAsk state. A permission already granted skips the
    // request, and other states end the import here.
    const bool granted = permission == platform::MediaPermission::Granted ||
                         (permission == platform::MediaPermission::ShouldAsk && gallery.RequestPermission());
    if (!granted) return;
    gallery.GetImageFromGallery(
        [this](std::optional<std::string> picked) { OnSelectMedia(std::move(picked)); }, "", "image/*");
    UserFunctionData::Instance().RecordFirstPermission();
}

void PhotoManager::OnSelectMedia(std::optional<std::string> picked) {
    Texture texture = InnerLoadTexture2D(picked);
    // Forgotten before the call, so a callback that starts the next import keeps its own.
    SelectMediaCallback callback = std::move(curSelectMedia);
    curSelectMedia = nullptr;
    if (callback) callback(std::move(texture), std::move(picked), 0, 0);
}

PhotoManager::Texture PhotoManager::InnerLoadTexture2D(std::optional<std::string>& picked) {
    if (!picked || picked->empty()) return nullptr;
    if (Texture cached = GetCacheTexture(*picked)) {
        // The cache choice belongs to one pick, so it is dropped on a hit just as after a load.
        curDontCache = false;
        return cached;
    }
    Texture texture;
    std::error_code error;
    if (std::filesystem::is_regular_file(*picked, error))
        texture = platform::Gallery::Current().LoadImageAtPath(*picked);
    if (texture) {
        // The caller and the cache get the new library path, not the gallery's. A pick that fails
        // to load keeps its own path beside an empty texture.
        picked = ModifyFileNameForIos(*picked);
        if (!curDontCache) CacheTexture(*picked, texture);
    }
    curDontCache = false;
    return texture;
}

std::string PhotoManager::ModifyFileNameForIos(const std::string& fileName) const {
    // Builds the name only; nothing is written here. A .png picked at 14:07:09 on 5 March 2024
    // becomes 20240305140709.png in the library folder.
    const date::local_seconds now = TimeManager::Instance().GetClock().LocalNow();
    return PhotoLibraryPath() + date::format("%Y%m%d%H%M%S", now) +
           std::filesystem::path(fileName).extension().string();
}

PhotoManager::Texture PhotoManager::LoadTexture2D(const std::string& file, bool dontCache) {
    if (file.empty()) return nullptr;
    // With dontCache set the cache is neither read nor filled, so the file is loaded afresh.
    if (!dontCache) {
        if (Texture cached = GetCacheTexture(file)) return cached;
    }
    std::error_code error;
    // The error_code overload turns a failed file check into an empty result instead of an
    // exception.
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    Texture texture = platform::Gallery::Current().LoadImageAtPath(file);
    if (texture && !dontCache) CacheTexture(file, texture);
    return texture;
}

void PhotoManager::CacheTexture(const std::string& file, Texture texture) {
    // A path already in the map keeps its first texture; try_emplace does not replace it.
    TexMap.try_emplace(file, std::move(texture));
}

bool PhotoManager::GetCacheTexture(const std::string& file, Texture& texture) const {
    const auto found = TexMap.find(file);
    // A miss clears the caller's texture, so no earlier value is left in it.
    texture = found == TexMap.end() ? nullptr : found->second;
    return found != TexMap.end();
}

PhotoManager::Texture PhotoManager::GetCacheTexture(const std::string& file) const {
    Texture texture;
    GetCacheTexture(file, texture);
    return texture;
}

void PhotoManager::ClearPhoto() {
    // Textures are shared pointers: the pixels go back as soon as the last holder lets go,
    // so there is no collector to run and no asset store to unload.
    TexMap.clear();
}

}  // namespace app
