#pragma once

#include "nrbf/ClassBinding.h"
#include "app/design/PhotoData.h"
#include "engine/core/Math.h"

namespace app {

class PhotoCache;

// One slot of a design.
struct AlbumModeData {
    float CarouselInterval = 2;
    bool VideoCompleted = false;
    bool VideoMute = false;
    std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> Photos;

    std::shared_ptr<PhotoData> AddPhotoData(nrbf::String fileName, const engine::Vector3& pos, float scale);
    std::shared_ptr<PhotoData> AddVideoData(nrbf::String fileName, const engine::Vector3& pos, float scale,
                                            std::int32_t width, std::int32_t height);
    void RemovePhotoDta(std::int32_t photoIndex);
    void UpdatePhotoData(std::int32_t photoIndex, const engine::Vector3& pos, float scale);
    // Points every entry into the current library folder and drops those that cannot be shown:
    // neither cached nor on disk, or a video where videos are not supported.
    void CheckAndClearPhotos(bool surpportVideo, const PhotoCache& cache);

    static const nrbf::ClassBinding<AlbumModeData>& Binding();

private:
    std::shared_ptr<PhotoData> Append(bool isVideo, nrbf::String fileName, const engine::Vector3& pos,
                                      float scale, std::int32_t width, std::int32_t height);
};

}  // namespace app
