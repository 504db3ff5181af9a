#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/RecordingHttpServer.h"
#include "../storage/TempFolder.h"
#include "LinkSceneFixture.h"
#include "LoopbackPeer.h"

namespace engine {
class Texture2D;
}

namespace app {

class FileSender;
class Live2dController;
class PhotoManager;
struct AlbumModeData;
struct AlbumModeGroup;

namespace linktest {

// The phone's link connected over loopback to a recording upload service: the
// device's answer names 127.0.0.1 and the service's port is the upload port.
// The photo library and the character record live in a fresh data folder.
class FileSenderUploadFixture : public LinkSceneFixture {
protected:
    FileSenderUploadFixture();
    ~FileSenderUploadFixture() override;

    // Runs the handshake; the sync button is lit afterwards.
    void Connect();
    // Steps frames, letting the service answer in between, until done() or the limit.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // The progress dialog's states at the ends of frames, each change once: "text|value",
    // the value being where the bar is heading (two decimals).
    const std::vector<std::string>& ProgressStates() const;
    std::string ChoseTipText();

    // Makes the published design with a background and slotCount content slots.
    std::shared_ptr<AlbumModeGroup> PublishDesign(int slotCount);
    // A file in the photo library folder; its full path.
    std::string WriteLibraryFile(const std::string& name, const std::string& bytes);
    std::string LibraryPath(const std::string& name) const;
    // Adds a picture entry for path to slot.
    static void AddPhoto(AlbumModeData& slot, const std::string& path, bool isVideo = false);

    ::testing::RecordingHttpServer service;
    LoopbackPeer device;
    app::testing::TempFolder data;
    FileSender* sender = nullptr;
    PhotoManager* photos = nullptr;
    Live2dController* controller = nullptr;

private:
    class ProgressRecorder;
    ProgressRecorder* recorder_ = nullptr;
};

}  // namespace linktest
}  // namespace app
