/*
 * Keeps the photos and videos of one slot: adds entries, places and scales them, removes them, and
 * brings a stored list in line with the current library folder. Both adders end in Append, which
 * creates the list on first use, so the other methods have to cope with Photos being null. Entries
 * are shared: the pointer an adder returns is the same object the list holds, and a change through
 * it shows in the slot.
 */
#include "app/design/AlbumModeData.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "app/design/ModeDataUtility.h"
#include "app/design/PhotoCache.h"

namespace app {

namespace {

// Everything after the last directory separator; a record written on another phone may use either.
std::string FileNamePart(const nrbf::String& path) {
    // A null path gives an empty name. "/old/PhotoLibrary/a.png" and "C:\pics\a.png" both give
    // "a.png"; a path that ends in a separator gives an empty name.
    if (path.IsNull())
        return {};
    const std::string& text = path.Value();
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

bool IsFile(const std::string& path) {
    // The error_code overload does not throw, so a path that cannot be examined counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::shared_ptr<PhotoData> AlbumModeData::AddPhotoData(nrbf::String fileName, const engine::Vector3& pos,
                                                       float scale) {
    return Append(false, std::move(fileName), pos, scale, 0, 0);
}

std::shared_ptr<PhotoData> AlbumModeData::AddVideoData(nrbf::String fileName, const engine::Vector3& pos,
                                                       float scale, std::int32_t width, std::int32_t height) {
    return Append(true, std::move(fileName), pos, scale, width, height);
}

void AlbumModeData::RemovePhotoDta(std::int32_t photoIndex) {
    if (!Photos)
        throw std::out_of_range("the slot has no photos");
    // A negative index wraps to one past any list and is refused there.
    Photos->RemoveAt(static_cast<std::size_t>(photoIndex));
}

void AlbumModeData::UpdatePhotoData(std::int32_t photoIndex, const engine::Vector3& pos, float scale) {
    if (!Photos || Photos->Count() == 0)
        return;
    const std::shared_ptr<PhotoData>& entry = (*Photos)[static_cast<std::size_t>(photoIndex)];
    if (!entry)
        return;
    // A new Vec3 replaces the old one, so a holder of the previous LocalPos does not see the move.
    entry->LocalPos = ModeDataUtility::ToVec3(pos);
    entry->LocalScale = scale;
}

void AlbumModeData::CheckAndClearPhotos(bool surpportVideo, const PhotoCache& cache) {
    if (!Photos)
        return;
    const std::string library = cache.PhotoLibraryPath();
    // Runs from the end because RemoveAt shifts the later entries down: removing index 1 of three
    // moves entry 2 to 1, which has been checked already, and the next index is 0.
    for (std::int32_t index = Photos->Count() - 1; index >= 0; --index) {
        const std::shared_ptr<PhotoData>& entry = (*Photos)[static_cast<std::size_t>(index)];
        if (!entry) {
            Photos->RemoveAt(static_cast<std::size_t>(index));
            continue;
        }
        // Has to come before the lookup, since the cache goes by the exact path. A null name
        // leaves just the folder path, which is no regular file.
        entry->FileName = library + FileNamePart(entry->FileName);
        // A cached texture is enough to keep an entry; the disk and video tests below apply to
        // uncached ones only.
        if (cache.GetCacheTexture(entry->FileName.Value()))
            continue;
        if (!IsFile(entry->FileName.Value()) || (entry->IsVideo && !surpportVideo))
            Photos->RemoveAt(static_cast<std::size_t>(index));
    }
}

std::shared_ptr<PhotoData> AlbumModeData::Append(bool isVideo, nrbf::String fileName,
                                                 const engine::Vector3& pos, float scale, std::int32_t width, std::int32_t height) {
    auto entry = std::make_shared<PhotoData>();
    entry->IsVideo = isVideo;
    entry->FileName = std::move(fileName);
    entry->Width = width;
    entry->Height = height;
    entry->LocalPos = ModeDataUtility::ToVec3(pos);
    entry->LocalScale = scale;
    if (!Photos)
        Photos = std::make_shared<nrbf::List<std::shared_ptr<PhotoData>>>();
    Photos->Add(entry);
    return entry;
}

const nrbf::ClassBinding<AlbumModeData>& AlbumModeData::Binding() {
    static const nrbf::ClassBinding<AlbumModeData> binding(
        "AlbumModeData",
        {
            nrbf::Field("CarouselInterval", &AlbumModeData::CarouselInterval),
            nrbf::Field("VideoCompleted", &AlbumModeData::VideoCompleted),
            nrbf::Field("VideoMute", &AlbumModeData::VideoMute),
            nrbf::Field("Photos", &AlbumModeData::Photos),
        });
    return binding;
}

}  // namespace app
