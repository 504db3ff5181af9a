#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/design/AlbumModeGroup.h"

namespace app {

class PhotoCache;

// The points at which a save of the photo library can be cut off, in the order they are reached.
// WritePhoto comes once for every photo entry visited.
enum class PhotoSaveStep { ClearLeftovers, BuildNewFolder, WritePhoto, MoveOldAside, MoveNewIn, RemoveOld };

// Rewrites the photo library folder so that it holds the photos of one design. The new folder is
// built beside the old one ("PhotoLibrary.new") and only then swapped in, the old one parked as
// "PhotoLibrary.old" until the new one is in place: a crash or a full disk at any point leaves one
// whole library, and the next save (or RecoverInterruptedSave) tidies what a cut-off save left.
class AlbumPhotoSaver {
public:
    // Called before each step; a test throws from it to cut a save off there.
    using StepHook = std::function<void(PhotoSaveStep)>;

    explicit AlbumPhotoSaver(const PhotoCache& cache, StepHook beforeStep = {});

    // The photo library afterwards: every photo of design whose texture is cached, encoded again
    // (PNG for a path ending in ".png", JPEG at quality 75 otherwise), and every photo of design
    // already in the library but not cached, carried over unchanged. Everything else goes,
    // the other designs' photos and videos included. A null design leaves the library alone.
    void CheckAndCacheAlbumPhoto(const std::shared_ptr<AlbumModeGroup>& design) const;
    // Writes, straight into the library, every photo of the list whose texture is cached and
    // whose file is not there yet; nothing else in the folder is touched.
    void CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos) const;
    // Finishes a save that had built its new folder, or drops one that had not.
    void RecoverInterruptedSave() const;

    static constexpr int JpegQuality = 75;

private:
    struct Folders {
        std::filesystem::path library;
        std::filesystem::path building;
        std::filesystem::path parked;
    };

    Folders LibraryFolders() const;
    void CheckAndCachePhotoTex(const nrbf::List<std::shared_ptr<PhotoData>>& photos,
                               const Folders& folders) const;
    void WritePhoto(const PhotoData& photo, const Folders& folders) const;
    void Step(PhotoSaveStep step) const;

    const PhotoCache& cache_;
    StepHook beforeStep_;
};

}  // namespace app
