/*
 * Rebuilds the photo library folder for one design by writing its photos into a sibling folder and
 * swapping that in with two renames. Each save first runs RecoverInterruptedSave, so it starts
 * with neither sibling folder present. Background photos are written before those of the content
 * slots, all through WritePhoto. Failures leave as exceptions, and the folders found on disk then
 * tell the next recovery how far the save had come.
 */
#include "app/design/AlbumPhotoSaver.h"

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/design/PhotoCache.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileBytes.h"
#include "engine/media/Texture2D.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::vector<std::uint8_t> Encode(const engine::Texture2D& texture, std::string_view path) {
    // Compared case-sensitively: a ".PNG" photo is written as JPEG.
    if (path.ends_with(".png"))
        return texture.EncodeToPNG();
    return texture.EncodeToJPG(AlbumPhotoSaver::JpegQuality);
}

}  // namespace

// The cache is held by reference and must outlive the saver.
AlbumPhotoSaver::AlbumPhotoSaver(const PhotoCache& cache, StepHook beforeStep)
    : cache_(cache), beforeStep_(std::move(beforeStep)) {}

void AlbumPhotoSaver::CheckAndCacheAlbumPhoto(const std::shared_ptr<AlbumModeGroup>& design) const {
    if (!design)
        return;
    const Folders folders = LibraryFolders();
    Step(PhotoSaveStep::ClearLeftovers);
    RecoverInterruptedSave();
    Step(PhotoSaveStep::BuildNewFolder);
    fs::create_directories(folders.building);
    if (design->BgData && design->BgData->Photos)
        CheckAndCachePhotoTex(*design->BgData->Photos, folders);
    if (design->DataGroup) {
        for (const auto& slot : *design->DataGroup) {
            if (slot && slot->Photos)
                CheckAndCachePhotoTex(*slot->Photos, folders);
        }
    }
    Step(PhotoSaveStep::MoveOldAside);
    // On a first save there is no library to park. The parked name is free because the recovery
    // above has removed it.
    if (Exists(folders.library))
        fs::rename(folders.library, folders.parked);
    Step(PhotoSaveStep::MoveNewIn);
    fs::rename(folders.building, folders.library);
    Step(PhotoSaveStep::RemoveOld);
    fs::remove_all(folders.parked);
}

void AlbumPhotoSaver::RecoverInterruptedSave() const {
    const Folders folders = LibraryFolders();
    if (Exists(folders.parked)) {
        // The new folder was complete before the old one was parked.
        if (!Exists(folders.library))
            fs::rename(Exists(folders.building) ? folders.building : folders.parked, folders.library);
        fs::remove_all(folders.parked);
    }
    // Without a parked folder the swap never began, so a building folder found here may be
    // incomplete and is dropped.
    fs::remove_all(folders.building);
}

void AlbumPhotoSaver::CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos) const {
    Folders inPlace = LibraryFolders();
    // With both names equal, WritePhoto targets the library file itself, so files already there
    // are skipped and no swap is needed.
    inPlace.building = inPlace.library;
    fs::create_directories(inPlace.library);
    CheckAndCachePhotoTex(photos, inPlace);
}

AlbumPhotoSaver::Folders AlbumPhotoSaver::LibraryFolders() const {
    // The library path ends with a separator; its folder is what comes before it.
    const fs::path library = fs::path(cache_.PhotoLibraryPath()).parent_path();
    return {library, fs::path(library.string() + ".new"), fs::path(library.string() + ".old")};
}

void AlbumPhotoSaver::CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos,
                                            const Folders& folders) const {
    for (const auto& photo : photos) {
        Step(PhotoSaveStep::WritePhoto);
        if (photo && !photo->FileName.IsNull())
            WritePhoto(*photo, folders);
    }
}

void AlbumPhotoSaver::WritePhoto(const PhotoData& photo, const Folders& folders) const {
    const std::string& path = photo.FileName.Value();
    const bool inLibrary = fs::path(path).parent_path() == folders.library;
    // A photo outside the library is written where its entry says, as long as nothing is there.
    const fs::path target = inLibrary ? folders.building / fs::path(path).filename() : fs::path(path);
    // Two entries with the same file name share one target: the first one written stays.
    if (Exists(target))
        return;
    if (const std::shared_ptr<engine::Texture2D> texture = cache_.GetCacheTexture(path)) {
        const std::vector<std::uint8_t> bytes = Encode(*texture, path);
        if (!bytes.empty())
            engine::AtomicFile::Write(target, bytes);
        return;
    }
    // A slot without a carousel caches only its first photo; the others are on disk only.
    if (inLibrary && !photo.IsVideo) {
        // The bytes are copied as they are, so an uncached JPEG loses nothing to another encoding.
        if (const auto bytes = engine::ReadFileBytes(path))
            engine::AtomicFile::Write(target, *bytes);
    }
}

void AlbumPhotoSaver::Step(PhotoSaveStep step) const {
    if (beforeStep_)
        beforeStep_(step);
}

}  // namespace app
