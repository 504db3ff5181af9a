#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/media/ImageLoader.h"
#include "platform/Gallery.h"

namespace platform {

// Scripts the permission answers and keeps the picker open until the test picks or cancels.
class FakeGallery : public Gallery {
public:
    MediaPermission permission = MediaPermission::Granted;
    // The answer to RequestPermission after a ShouldAsk.
    bool grantOnRequest = true;

    int permissionChecks = 0;
    int permissionRequests = 0;
    int pickerOpens = 0;
    std::string lastTitle;
    std::string lastMime;

    MediaPermission CheckPermission() override {
        ++permissionChecks;
        return permission;
    }
    bool RequestPermission() override {
        ++permissionRequests;
        if (grantOnRequest) permission = MediaPermission::Granted;
        return grantOnRequest;
    }
    void GetImageFromGallery(PickCallback onPicked, const std::string& title,
                             const std::string& mime) override {
        ++pickerOpens;
        lastTitle = title;
        lastMime = mime;
        pending_ = std::move(onPicked);
    }
    std::shared_ptr<engine::Texture2D> LoadImageAtPath(const std::string& path) override {
        loadedPaths.push_back(path);
        return engine::ImageLoader::FromFile(path);
    }

    bool IsPickerOpen() const { return static_cast<bool>(pending_); }
    // Closes the open picker with the given file; false when none is open.
    bool Pick(const std::string& path) { return Close(path); }
    bool Cancel() { return Close(std::nullopt); }

    std::vector<std::string> loadedPaths;

private:
    bool Close(std::optional<std::string> path) {
        if (!pending_) return false;
        PickCallback callback = std::move(pending_);
        pending_ = nullptr;
        callback(std::move(path));
        return true;
    }

    PickCallback pending_;
};

}  // namespace platform
