// The HTTP half of FileSender: designs, photos, the character and the two
// device commands, each a POST to the device's upload service.

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "app/character/Live2dController.h"
#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeGroup.h"
#include "app/link/FileSender.h"
#include "app/link/SyncState.h"
#include "app/photos/PhotoManager.h"
#include "app/shell/IEnumeratorUtility.h"
#include "app/shell/UIManager.h"
#include "engine/core/Application.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/Texture2D.h"

namespace app {

namespace {

// Carries both slashes because it is joined by plain concatenation between the data path and a
// file name, as in persistentDataPath + "/CharaTexture/" + "hat.png".
constexpr const char* CharaTextureFolder = "/CharaTexture/";

// Reduces a path to its last component, so "/photos/trip/cat.png" gives "cat.png" and the phone's
// directories stay out of the filename header.
std::string FileNamePart(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::optional<std::vector<std::uint8_t>> bytes = engine::ReadFileBytes(path);
    if (!bytes) throw std::runtime_error(fmt::format("Could not read the file \"{}\"", path));
    // The move is needed: *bytes is not a plain local variable, so returning it without std::move
    // would copy the whole file.
    return std::move(*bytes);
}

}  // namespace

void FileSender::UploadMode(std::vector<std::uint8_t> data) {
    engine::Log::Info("开始传输设卡");
    UIManager& ui = UIManager::Instance();
    ui.ShowProgressTip("开始传输设卡");
    ui.UpdateProgressTip("开始传输设卡", 0.8f, false);
    // UploadAlbumData later reads this state to decide whether photos follow. It must be set back
    // here, or an UploadMedia left by an earlier run would let a failed design POST go on to the
    // photos.
    CurSyncState = SyncState::UploadMode;
    StartTask(UploadAlbumData(std::move(data)));
}

// Sends the design first, then its photos one list at a time, background before slots. data is
// taken by value so that it lives in the coroutine's frame rather than with the caller.
engine::Task FileSender::UploadAlbumData(std::vector<std::uint8_t> data) {
    UIManager& ui = UIManager::Instance();
    // Checked before any request is made, so an oversized design sends nothing; a size equal to
    // the limit is refused too.
    if (IsModeDataTooLarge(data.size())) {
        constexpr const char* tooLarge = "媒体文件的体积大于500M，请删减后同步！";
        engine::Log::Info(tooLarge);
        ui.SetProgressTipCompleted(tooLarge);
        co_return;
    }
    std::shared_ptr<platform::HttpRequest> request = PostRequest(uploadModeUrl, std::move(data));
    co_await *request;
    if (request->Failed()) {
        ShowRequestFailure(*request);
    } else {
        engine::Log::Info(request->Body());
        engine::Log::Info("相框传输完毕,准备传输媒体资源...");
        ui.UpdateProgressTip("开始传输照片...", 0.1f, true);
        // Reached only when the design POST succeeded; after a failure the state is still
        // UploadMode and the photo block below is skipped.
        CurSyncState = SyncState::UploadMedia;
    }
    // Drops this coroutine's reference before the long photo phase. webReq still holds the request
    // until the next PostRequest replaces it.
    request.reset();

    if (CurSyncState == SyncState::UploadMedia) {
        std::shared_ptr<AlbumModeGroup> mode = ui.GetCurSelectAlbumMode();
        if (mode) {
            // The total spans all lists, so the progress runs through the whole design. With 2
            // background photos and slots of 3 and 1, total is 6 and the lists start at 0, 2 and
            // 5.
            const int total = CalcProgress(*mode);
            int sent = 0;
            ui.SetModeActive(false, true);
            if (mode->BgData && mode->BgData->Photos && mode->BgData->Photos->Count() > 0) {
                mode->BgData->CheckAndClearPhotos(true, PhotoManager::Instance());
                std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> photos = mode->BgData->Photos;
                co_await ReadMediaAndSync(photos, total, sent);
                // ReadMediaAndSync advances its own copy of the index, so the caller moves its
                // start on by the length of the list.
                sent += photos->Count();
            }
            // By index: the design may change while its photos travel.
            for (std::int32_t slot = 0; mode->DataGroup && slot < mode->DataGroup->Count(); ++slot) {
                // Copying the shared pointers, here and for the photo list, keeps both alive
                // across the await even if the design drops them.
                const std::shared_ptr<AlbumModeData> data = (*mode->DataGroup)[static_cast<std::size_t>(slot)];
                if (!data || !data->Photos || data->Photos->Count() == 0) continue;
                std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> photos = data->Photos;
                co_await ReadMediaAndSync(photos, total, sent);
                sent += photos->Count();
            }
        }
    }
    ui.SetProgressTipCompleted("同步完毕！");
}

// Counts list entries without opening files, so null entries and photos that ReadMedia yields
// nothing for are included. Missing lists count as zero, and a design without photos gives 0.
int FileSender::CalcProgress(const AlbumModeGroup& mode) const {
    int count = 0;
    if (mode.BgData && mode.BgData->Photos) count += mode.BgData->Photos->Count();
    if (mode.DataGroup) {
        for (const std::shared_ptr<AlbumModeData>& slot : *mode.DataGroup)
            if (slot && slot->Photos) count += slot->Photos->Count();
    }
    return count;
}

// The list comes in as a shared pointer by value, so the coroutine's frame owns a share of it
// while suspended. Requests run strictly one after another, which keeps one photo body in flight
// from this loop at a time.
engine::Task FileSender::ReadMediaAndSync(std::shared_ptr<nrbf::List<std::shared_ptr<PhotoData>>> photos,
                                          int totalPhotoCount, int curPhotoIndex) {
    co_await engine::Wait::NextFrame();
    // Count is read anew on each pass because the list may change length during an await.
    for (std::int32_t index = 0; photos && index < photos->Count(); ++index) {
        const std::shared_ptr<PhotoData> photo = (*photos)[static_cast<std::size_t>(index)];
        if (!photo) continue;
        std::optional<std::vector<std::uint8_t>> body = ReadMedia(*photo);
        if (!body) continue;
        // Raised before the request so the text counts from 1. Photos skipped above do not raise
        // it, while a failed upload does.
        ++curPhotoIndex;
        const std::string fileName = FileNamePart(photo->FileName.Value());
        std::shared_ptr<platform::HttpRequest> request =
            PostRequest(uploadMediaUrl, std::move(*body), {{"filename", fileName}});
        co_await *request;
        if (request->Failed()) {
            ShowRequestFailure(*request);
        } else {
            engine::Log::Info(request->Body());
            engine::Log::Info("正在传输" + fileName + "...");
            // The third of 8 photos gives 3 / 8 = 0.375. A total of 0 is answered with a full bar
            // instead of a division by zero.
            const float progress =
                totalPhotoCount > 0 ? static_cast<float>(curPhotoIndex) / static_cast<float>(totalPhotoCount) : 1.0f;
            UIManager::Instance().UpdateProgressTip(
                fmt::format("正在传输照片...({0}/{1})", curPhotoIndex, totalPhotoCount), progress, false);
            CurSyncState = SyncState::UploadMedia;
        }
        request.reset();
    }
}

std::optional<std::vector<std::uint8_t>> FileSender::ReadMedia(const PhotoData& photo) const {
    const std::string& path = photo.FileName.Value();
    // Videos skip the texture cache and go out as the bytes of their file; so does a picture that
    // is not cached.
    if (!photo.IsVideo) {
        // A cached picture goes as a fresh encoding of what the app shows, not as the file.
        if (std::shared_ptr<engine::Texture2D> cached = PhotoManager::Instance().GetCacheTexture(path)) {
            std::vector<std::uint8_t> png = cached->EncodeToPNG();
            // An empty encoding means there is nothing to send, and the caller skips the photo;
            // the file is not tried instead.
            if (png.empty()) return std::nullopt;
            return png;
        }
    }
    return ReadWholeFile(path);
}

void FileSender::SendL2dData(std::vector<std::uint8_t> data) {
    UIManager::Instance().ShowProgressTip("开始传输角色数据...");
    StartTask(UploadCharaData(std::move(data)));
}

// Posts the character record, then the texture files it refers to, each in its own request. The
// file list is taken from the controller's current record, not parsed out of data.
engine::Task FileSender::UploadCharaData(std::vector<std::uint8_t> data) {
    std::shared_ptr<platform::HttpRequest> request = PostRequest(uploadCharaUrl, std::move(data));
    co_await *request;
    if (request->Failed()) {
        ShowRequestFailure(*request);
    } else {
        engine::Log::Info(request->Body());
        UIManager::Instance().SetProgressTipCompleted("角色数据传输完毕");
    }
    request.reset();
    co_await IEnumeratorUtility::WaitForFrame();

    const std::shared_ptr<Live2dSyncData> record = Live2dController::Instance().L2dData;
    // Holding the list by shared pointer keeps it valid through the awaits below, even if the
    // controller takes on another record.
    const std::shared_ptr<Live2dSyncData::ParamList> textures = record ? record->TextureDataGorup : nullptr;
    if (!textures || textures->Count() == 0) co_return;
    const std::string folder = engine::Application::persistentDataPath() + CharaTextureFolder;
    for (std::int32_t index = 0; index < textures->Count(); ++index) {
        const std::shared_ptr<L2dParamData> entry = (*textures)[static_cast<std::size_t>(index)];
        // Entries without LoadExtra have no file uploaded for them.
        if (!entry || !entry->LoadExtra) continue;
        const std::string fileName = entry->TextureFileName.Value();
        const std::string path = folder + fileName;
        // A missing file is passed over here, since ReadWholeFile would throw and end the
        // coroutine before the remaining textures.
        if (!std::filesystem::is_regular_file(path)) continue;
        request = PostRequest(uploadCharaMediaUrl, ReadWholeFile(path), {{"filename", fileName}});
        co_await *request;
        if (request->Failed()) {
            ShowRequestFailure(*request);
        } else {
            engine::Log::Info(request->Body());
            UIManager::Instance().SetProgressTipCompleted("自定义部件传输完毕");
        }
        request.reset();
    }
}

void FileSender::SendClearMediaData() {
    // clearMediaUrl is built only when the device answers, so without a connection there is no
    // address to post to and the user gets a choice dialog instead.
    if (IsConnect()) {
        StartTask(UploadClearMedia());
        return;
    }
    UIManager::Instance().ShowChoseTip("Tobrin未连接！请检查！", "了解Tobrin", "好的",
                                       [this](UI_TipItem&) { ShowAlbumUrl(); });
}

engine::Task FileSender::UploadClearMedia() {
    // The body is empty; the address alone tells the device what to do.
    std::shared_ptr<platform::HttpRequest> request = PostRequest(clearMediaUrl, {});
    co_await *request;
    if (request->Failed()) {
        ShowRequestFailure(*request);
    } else {
        engine::Log::Info(request->Body());
        UIManager::Instance().ShowConfirmTip("已通知Tobrin清理照片！", "好 的");
    }
}

void FileSender::SendRestartAlbum() { StartTask(UploadRestart()); }

// Works as UploadClearMedia does, with restartUrl as the command and an empty body.
engine::Task FileSender::UploadRestart() {
    std::shared_ptr<platform::HttpRequest> request = PostRequest(restartUrl, {});
    co_await *request;
    if (request->Failed()) {
        ShowRequestFailure(*request);
    } else {
        engine::Log::Info(request->Body());
        UIManager::Instance().ShowConfirmTip("已通知Tobrin重启！", "好 的");
    }
}

void FileSender::ShowAlbumUrl() { engine::Application::OpenURL(UIManager::Instance().AlbumUrl); }

// Starts one POST and returns it for the caller to await. The request advances only while
// PollWebClient runs, so this also makes sure that task is alive; overlapping requests share it.
std::shared_ptr<platform::HttpRequest> FileSender::PostRequest(const std::string& url, std::vector<std::uint8_t> body,
                                                               const std::vector<platform::HttpClient::Header>& headers) {
    std::shared_ptr<platform::HttpRequest> request = webClient.Post(url, std::move(body), headers);
    webReq = request;
    // Comes after Post because PollWebClient ends at once when it finds no active transfer.
    if (!scene().tasks().IsRunning(webPollTask)) webPollTask = StartTask(PollWebClient());
    return request;
}

// Polls once per frame and ends when nothing is active; the next PostRequest then starts a new
// task. Coroutines awaiting a request depend on this loop to move it on.
engine::Task FileSender::PollWebClient() {
    while (webClient.ActiveCount() > 0) {
        co_await engine::Wait::NextFrame();
        webClient.Poll();
    }
}

// The log gets the actual error, while the user sees the same "not connected" text whatever the
// cause.
void FileSender::ShowRequestFailure(const platform::HttpRequest& request) {
    engine::Log::Error(request.Error());
    UIManager::Instance().ShowConfirmTip("Tobrin未连接！", "好 的");
}

}  // namespace app
