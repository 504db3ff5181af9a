#include "platform/GalleryDesktop.h"

#include "engine/media/ImageLoader.h"

namespace platform {

GalleryDesktop::GalleryDesktop(std::string folder) : folder_(std::move(folder)) {}

void GalleryDesktop::GetImageFromGallery(PickCallback onPicked, const std::string& /*title*/,
                                         const std::string& /*mime*/) {
    // The picker lists PNG and JPEG files only, which is what "image/*" can be loaded as.
    if (!host_) {
        onPicked(std::nullopt);
        return;
    }
    host_->OpenPicker(folder_, std::move(onPicked));
}

std::shared_ptr<engine::Texture2D> GalleryDesktop::LoadImageAtPath(const std::string& path) {
    return engine::ImageLoader::FromFile(path);
}

}  // namespace platform
