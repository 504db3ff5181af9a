#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/UI_Base.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/media/DecodedImage.h"
#include "platform/GalleryDesktop.h"

namespace engine {
class Button;
class RawImage;
class Text;
class Transform;
}  // namespace engine

namespace app {

class WorkerPool;
class UI_GalleryPickerItem;

// The desktop gallery's picker: the images of a pictures folder, newest first, as a grid of
// thumbnails decoded off the main thread. Picking one hands back its path, cancelling none.
class UI_GalleryPicker : public UI_Base, public platform::GalleryPickerHost {
public:
    // Reads a file and scales it so that no side exceeds maxSide; none when it cannot.
    using ThumbnailDecoder =
        std::function<std::optional<engine::DecodedImage>(const std::string& path, int maxSide)>;

    static constexpr const char* EmptyFolderText = "这个文件夹里没有图片";
    static constexpr const char* MissingFolderText = "找不到图片文件夹";
    static constexpr const char* UnreadableFolderText = "无法读取图片文件夹";
    static constexpr int ThumbnailSide = 200;

    engine::Ref<engine::Transform> Content;
    engine::Ref<engine::Text> TxtTitle;
    engine::Ref<engine::Text> TxtMessage;
    engine::Ref<engine::Button> BtnCancel;
    // One grid cell per listed file.
    engine::Prefab<UI_GalleryPickerItem> ItemPrefab;

    UI_GalleryPicker();
    ~UI_GalleryPicker() override;

    // The decoder of the thumbnails; the default reads PNG and JPEG files.
    void SetThumbnailDecoder(ThumbnailDecoder decoder);

    void OnStart() override;
    void Update() override;
    void OpenPicker(const std::string& folder, platform::Gallery::PickCallback onPicked) override;
    void OnClickItem(const std::string& path);
    void OnClickCancel();

    // The files of the open listing, in order.
    const std::vector<std::string>& ListedFiles() const { return files_; }
    // Thumbnails decoded and not yet shown.
    std::size_t PendingThumbnails() const;
    static std::optional<engine::DecodedImage> DecodeThumbnail(const std::string& path, int maxSide);

private:
    struct Thumbnail {
        std::uint64_t listing = 0;
        std::size_t index = 0;
        std::optional<engine::DecodedImage> image;
    };

    void Close(std::optional<std::string> path);
    void ClearItems();
    void ShowMessage(const char* text);
    void StartDecoding();

    ThumbnailDecoder decoder_;
    std::unique_ptr<WorkerPool> workers_;
    platform::Gallery::PickCallback onPicked_;
    std::vector<std::string> files_;
    std::vector<engine::Ref<UI_GalleryPickerItem>> items_;
    // A new listing makes thumbnails of the old one stale.
    std::shared_ptr<std::atomic<std::uint64_t>> listing_;
    mutable std::mutex mailboxMutex_;
    std::vector<Thumbnail> mailbox_;
};

}  // namespace app
