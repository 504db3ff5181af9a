/*
 * Lists a folder's images as clickable cells and fills in their thumbnails as worker threads
 * decode them. OpenPicker builds the cells and queues one decode per file; the workers post
 * results to a mailbox under a mutex, and Update turns them into textures. A listing number,
 * raised whenever the cells are cleared, marks results of an earlier folder as stale. Close hides
 * the picker and answers the stored callback once per opening.
 */
#include "app/photos/UI_GalleryPicker.h"

#include <algorithm>

#include "app/photos/UI_GalleryPickerItem.h"
#include "app/storage/WorkerPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/FileBytes.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "platform/GalleryFolder.h"

namespace app {

namespace {

// Two decoders keep a folder of phone photos moving without taking the machine.
constexpr std::size_t DecodeThreads = 2;

// Each target pixel averages the block of source pixels it covers.
engine::DecodedImage ScaleDown(const engine::DecodedImage& source, int maxSide) {
    const int longest = std::max(source.width, source.height);
    if (longest <= maxSide) return source;
    engine::DecodedImage target;
    // With maxSide 200, a 4000 x 3000 photo becomes 200 x 150. The floor of 1 matters for strips:
    // 1000 x 2 would otherwise get a height of 2 * 200 / 1000 = 0.
    target.width = std::max(1, source.width * maxSide / longest);
    target.height = std::max(1, source.height * maxSide / longest);
    target.rgba.resize(static_cast<std::size_t>(target.width) * target.height * 4);
    for (int y = 0; y < target.height; ++y) {
        const int y0 = y * source.height / target.height;
        const int y1 = std::max(y0 + 1, (y + 1) * source.height / target.height);
        for (int x = 0; x < target.width; ++x) {
            const int x0 = x * source.width / target.width;
            // Blocks meet without gaps even when the ratio is not whole: 500 columns onto 200 give
            // 0 to 2, then 2 to 5. At least one column is taken, so the count divided by below is
            // never zero.
            const int x1 = std::max(x0 + 1, (x + 1) * source.width / target.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::size_t at = (static_cast<std::size_t>(sy) * source.width + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += source.rgba[at + c];
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            const std::size_t to = (static_cast<std::size_t>(y) * target.width + x) * 4;
            for (int c = 0; c < 4; ++c) target.rgba[to + c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return target;
}

// The centred square of the image, so a cell shows it without stretching.
engine::Rect SquareCrop(int width, int height) {
    if (width > height) {
        // For 1600 x 1200 the part is 0.75, so the crop starts at 0.125 and spans the full height.
        const float part = static_cast<float>(height) / width;
        return engine::Rect{(1 - part) / 2, 0, part, 1};
    }
    const float part = static_cast<float>(width) / height;
    return engine::Rect{0, (1 - part) / 2, 1, part};
}

}  // namespace

UI_GalleryPicker::UI_GalleryPicker()
    : decoder_(&UI_GalleryPicker::DecodeThumbnail),
      listing_(std::make_shared<std::atomic<std::uint64_t>>(0)) {}

UI_GalleryPicker::~UI_GalleryPicker() {
    // Queued decodes see a newer listing and skip; the running ones finish before the join.
    listing_->fetch_add(1);
    // Done by hand because members are destroyed in reverse order: the mailbox and its mutex would
    // go before the pool, while a running decode still uses them.
    workers_.reset();
}

void UI_GalleryPicker::SetThumbnailDecoder(ThumbnailDecoder decoder) { decoder_ = std::move(decoder); }

std::optional<engine::DecodedImage> UI_GalleryPicker::DecodeThumbnail(const std::string& path, int maxSide) {
    const auto bytes = engine::ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::optional<engine::DecodedImage> image;
    // The format comes from the bytes, so a wrong file extension does not matter.
    switch (engine::Texture2D::DetectFormat(*bytes)) {
        case engine::ImageFormat::Png:
            image = engine::PngCodec::Decode(*bytes);
            break;
        case engine::ImageFormat::Jpeg:
            image = engine::JpegCodec::Decode(*bytes);
            break;
        case engine::ImageFormat::Unknown:
            break;
    }
    // Quietly: the cell keeps its placeholder, and a pick of the file reports the fault.
    if (!image || image->width <= 0 || image->height <= 0) return std::nullopt;
    // An image beyond the engine's side limit gets no thumbnail, even though it was decoded.
    if (image->width > engine::ImageLoader::MaxSide || image->height > engine::ImageLoader::MaxSide)
        return std::nullopt;
    return ScaleDown(*image, maxSide);
}

void UI_GalleryPicker::OnStart() {
    UI_Base::OnStart();
    if (BtnCancel) BtnCancel->onClick.AddListener([this] { OnClickCancel(); });
}

void UI_GalleryPicker::OpenPicker(const std::string& folder, platform::Gallery::PickCallback onPicked) {
    // A picker opened over one still open answers the first caller first.
    if (onPicked_) Close(std::nullopt);
    onPicked_ = std::move(onPicked);
    ClearItems();
    const platform::GalleryFolder::Listing listing = platform::GalleryFolder::List(folder);
    switch (listing.state) {
        case platform::GalleryFolder::State::Listed:
            ShowMessage("");
            break;
        case platform::GalleryFolder::State::Empty:
            ShowMessage(EmptyFolderText);
            break;
        case platform::GalleryFolder::State::Missing:
            engine::Log::Info("Gallery folder not found: {}", folder);
            ShowMessage(MissingFolderText);
            break;
        case platform::GalleryFolder::State::Unreadable:
            engine::Log::Error("Gallery folder not readable: {}", folder);
            ShowMessage(UnreadableFolderText);
            break;
    }
    files_ = listing.files;
    // Cells are added in file order, so an index into files_ also finds its cell in items_.
    // Thumbnails rely on this.
    for (const std::string& file : files_) {
        UI_GalleryPickerItem& item = ItemPrefab(*Content);
        item.FilePath = file;
        // The listener holds its own copy of the path, since files_ is emptied when the picker
        // closes.
        item.BtnPick->onClick.AddListener([this, file] { OnClickItem(file); });
        items_.emplace_back(&item);
    }
    StartDecoding();
    Show();
}

void UI_GalleryPicker::StartDecoding() {
    if (files_.empty()) return;
    // The pool is made for the first listing with files and kept for later ones.
    if (!workers_) workers_ = std::make_unique<WorkerPool>(DecodeThreads);
    // Read after ClearItems has raised the number, so these decodes carry the number of the new
    // listing.
    const std::uint64_t listing = listing_->load();
    for (std::size_t index = 0; index < files_.size(); ++index) {
        // File, decoder and counter are captured by value, so a new listing or decoder on the main
        // thread does not disturb a queued task. Only the mailbox is reached through this, which
        // is why the destructor must wait for the workers.
        workers_->Run([this, listing, index, file = files_[index], decoder = decoder_, current = listing_] {
            if (current->load() != listing) return;
            // Decoding runs before the lock is taken, so a slow image holds up neither the other
            // worker nor Update.
            std::optional<engine::DecodedImage> image = decoder(file, ThumbnailSide);
            std::lock_guard lock(mailboxMutex_);
            mailbox_.push_back({listing, index, std::move(image)});
        });
    }
}

void UI_GalleryPicker::Update() {
    std::vector<Thumbnail> arrived;
    {
        std::lock_guard lock(mailboxMutex_);
        // Swapping empties the mailbox in one short step; the textures are then made without
        // holding the lock.
        arrived.swap(mailbox_);
    }
    const std::uint64_t current = listing_->load();
    for (Thumbnail& thumbnail : arrived) {
        // The listing may have changed while an image was being decoded, so the number is checked
        // again here. A failed decode arrives without an image and leaves the placeholder in
        // place.
        if (thumbnail.listing != current || !thumbnail.image || thumbnail.index >= items_.size()) continue;
        UI_GalleryPickerItem* item = items_[thumbnail.index].Get();
        if (!item || !item->Thumbnail) continue;
        engine::DecodedImage& image = *thumbnail.image;
        auto texture = std::make_shared<engine::Texture2D>(image.width, image.height, std::move(image.rgba));
        // Only the pixel buffer was moved into the texture; width and height are still valid.
        item->Thumbnail->SetUvRect(SquareCrop(image.width, image.height));
        item->Thumbnail->SetTexture(std::move(texture));
    }
}

std::size_t UI_GalleryPicker::PendingThumbnails() const {
    // Failed and stale decodes count too until Update takes them out.
    std::lock_guard lock(mailboxMutex_);
    return mailbox_.size();
}

// Close takes its path by value, so the path does not depend on the cell and listener that
// ClearItems discards.
void UI_GalleryPicker::OnClickItem(const std::string& path) { Close(path); }

void UI_GalleryPicker::OnClickCancel() { Close(std::nullopt); }

void UI_GalleryPicker::Close(std::optional<std::string> path) {
    // Without a waiting callback there is nothing open to answer, so a second click or cancel does
    // nothing.
    if (!onPicked_) return;
    Hide();
    ClearItems();
    // Emptied before the call, so a callback that opens the picker again stores its own callback
    // without it being wiped or the old one answered twice.
    platform::Gallery::PickCallback callback = std::move(onPicked_);
    onPicked_ = nullptr;
    callback(std::move(path));
}

void UI_GalleryPicker::ClearItems() {
    // Decodes of the old listing still queued skip their work.
    listing_->fetch_add(1);
    for (const engine::Ref<UI_GalleryPickerItem>& item : items_) {
        if (item) engine::Destroy(item->gameObject());
    }
    items_.clear();
    files_.clear();
    // A decode already past its check can still post after this clearing; its old listing number
    // makes Update drop it.
    std::lock_guard lock(mailboxMutex_);
    mailbox_.clear();
}

void UI_GalleryPicker::ShowMessage(const char* text) {
    if (TxtMessage) TxtMessage->SetText(text);
}

}  // namespace app
