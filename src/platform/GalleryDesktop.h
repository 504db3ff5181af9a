#pragma once

#include <string>

#include "platform/Gallery.h"

namespace platform {

// Shows the picker that the app builds, listing a pictures folder.
class GalleryPickerHost {
public:
    virtual ~GalleryPickerHost() = default;
    virtual void OpenPicker(const std::string& folder, Gallery::PickCallback onPicked) = 0;
};

// The desktop gallery: the permission is always granted and the picker is an in-app window
// over a pictures folder.
class GalleryDesktop : public Gallery {
public:
    explicit GalleryDesktop(std::string folder);

    const std::string& Folder() const { return folder_; }
    // The window that shows the picker; not owned. Without one a pick is cancelled at once.
    void SetPickerHost(GalleryPickerHost* host) { host_ = host; }

    MediaPermission CheckPermission() override { return MediaPermission::Granted; }
    bool RequestPermission() override { return true; }
    void GetImageFromGallery(PickCallback onPicked, const std::string& title,
                             const std::string& mime) override;
    std::shared_ptr<engine::Texture2D> LoadImageAtPath(const std::string& path) override;

private:
    std::string folder_;
    GalleryPickerHost* host_ = nullptr;
};

}  // namespace platform
