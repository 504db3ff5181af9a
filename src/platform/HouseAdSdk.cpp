/*
 * Plays one local image as a splash ad, driven by a queue of actions that Tick empties. Control
 * runs from Init and Start through a Loader to an Ad, whose ShowSplashAd puts it in showing_ and
 * starts the countdown. The ad leaves by skip, by time or by Dispose, and each of these clears
 * showing_ and dismisses the display. Loader and Ad refer back to the SDK, so it must outlive
 * their use.
 */
#include "platform/HouseAdSdk.h"

#include <cmath>
#include <system_error>
#include <utility>

namespace platform {

class HouseAdSdk::Loader : public AdNative {
public:
    explicit Loader(HouseAdSdk& sdk) : sdk_(sdk) {}

    // A local image is there at once, so the timeout never runs out.
    void LoadSplashAd(const SplashAdRequest&, std::shared_ptr<SplashLoadCallbacks> listener, int,
                      bool) override {
        // The action owns the listener, which keeps it alive until the load has run even if the
        // caller lets go of it.
        sdk_.Post([sdk = &sdk_, listener = std::move(listener)] { sdk->Load(listener); });
    }

private:
    HouseAdSdk& sdk_;
};

class HouseAdSdk::Ad : public SplashAd, public std::enable_shared_from_this<Ad> {
public:
    explicit Ad(HouseAdSdk& sdk) : sdk_(sdk) {}

    void SetSplashInteractionListener(std::shared_ptr<SplashInteractionCallbacks> listener, bool) override {
        interaction = std::move(listener);
    }
    void SetDownloadListener(std::shared_ptr<AppDownloadCallbacks> listener, bool) override {
        download = std::move(listener);
    }
    void ShowSplashAd() override {
        // Shares ownership with the SDK while the ad is on screen; this needs the ad to be held by
        // a shared_ptr already, as Load makes it.
        if (!disposed) sdk_.Show(shared_from_this());
    }
    void Dispose() override { sdk_.Dispose(*this); }

    std::shared_ptr<SplashInteractionCallbacks> interaction;
    // Kept for the ad's lifetime; a house ad advertises no app to download.
    std::shared_ptr<AppDownloadCallbacks> download;
    bool disposed = false;

private:
    HouseAdSdk& sdk_;
};

HouseAdSdk::HouseAdSdk(std::filesystem::path image) : image_(std::move(image)) {}

HouseAdSdk::~HouseAdSdk() = default;

void HouseAdSdk::Init(const AdsSdkConfig& config) {
    config_ = config;
    initialised_ = true;
}

void HouseAdSdk::Start(StartCallback onStarted, bool) {
    const bool success = initialised_ && !config_.appId.empty();
    started_ = success;
    const std::string message = !initialised_ ? "the SDK was not initialised"
                                : success     ? "house ad ready"
                                              : "no application identifier in the settings";
    Post([onStarted = std::move(onStarted), success, message] { onStarted(success, message); });
}

std::shared_ptr<AdNative> HouseAdSdk::CreateAdNative() { return std::make_shared<Loader>(*this); }

void HouseAdSdk::Tick(double deltaSeconds) {
    // Taking the queue first lets an action post more: those wait for the next Tick and do not
    // disturb this loop.
    std::vector<std::function<void()>> due = std::exchange(posted_, {});
    for (auto& action : due) action();
    if (!showing_) return;
    secondsLeft_ -= deltaSeconds;
    // Frame times add up with rounding; thirty frames of 1/30 s are a second.
    if (secondsLeft_ < 1e-6) {
        Close(showing_, CloseTimeOver);
        return;
    }
    // Rounded up, so 2.1 seconds left shows as 3 and the count does not reach 0 while the ad is
    // up.
    if (display_) display_->ShowSecondsLeft(static_cast<int>(std::ceil(secondsLeft_)));
}

void HouseAdSdk::Post(std::function<void()> action) { posted_.push_back(std::move(action)); }

void HouseAdSdk::Load(std::shared_ptr<SplashLoadCallbacks> listener) {
    if (!started_) {
        listener->OnSplashLoadFail(ErrorNotStarted, "the SDK has not started");
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(image_, error)) {
        listener->OnSplashLoadFail(ErrorNoImage, "no splash image at " + image_.string());
        return;
    }
    // Loading and rendering are reported apart: a listener can hear success here and then a render
    // failure.
    listener->OnSplashLoadSuccess();
    if (!display_ || !display_->Prepare(image_)) {
        listener->OnSplashRenderFail(ErrorNotDrawable,
                                     "the splash image cannot be drawn: " + image_.string());
        return;
    }
    listener->OnSplashRenderSuccess(std::make_shared<Ad>(*this));
}

void HouseAdSdk::Show(const std::shared_ptr<Ad>& ad) {
    if (!display_) return;
    // The replaced ad hears no OnAdClose, because Dispose drops its listener.
    if (showing_ && showing_ != ad) Dispose(*showing_);
    showing_ = ad;
    secondsLeft_ = ShowSeconds;
    // The display's callbacks hold the ad weakly, so they neither keep it alive nor act on it once
    // it is gone.
    std::weak_ptr<Ad> weak = ad;
    display_->Present(
        [this, weak] {
            Post([weak] {
                auto ad = weak.lock();
                if (!ad || ad->disposed || !ad->interaction) return;
                // This copy keeps the listener alive if the callback disposes the ad.
                auto listener = ad->interaction;
                listener->OnAdClicked(SplashType);
            });
        },
        [this, weak] {
            Post([this, weak] {
                // A skip that arrives after the ad has closed or been replaced is ignored.
                if (auto ad = weak.lock(); ad && ad == showing_) Close(ad, CloseSkipped);
            });
        });
    display_->ShowSecondsLeft(static_cast<int>(std::ceil(secondsLeft_)));
    Post([weak] {
        auto ad = weak.lock();
        if (!ad || ad->disposed || !ad->interaction) return;
        auto listener = ad->interaction;
        listener->OnAdWillShow(SplashType);
        if (!ad->disposed) listener->OnAdDidShow(SplashType);
    });
}

// Takes the pointer by value: Tick passes showing_ itself, and with a reference the reset below
// would leave ad empty.
void HouseAdSdk::Close(std::shared_ptr<Ad> ad, int type) {
    // Cleared before the callback, so a Dispose from inside it finds this ad no longer showing and
    // does not dismiss twice.
    showing_.reset();
    if (display_) display_->Dismiss();
    // The app disposes the ad from inside the callback, which drops the listener.
    if (auto listener = ad->interaction) listener->OnAdClose(type);
}

void HouseAdSdk::Dispose(Ad& ad) {
    ad.disposed = true;
    ad.interaction.reset();
    ad.download.reset();
    if (showing_.get() != &ad) return;
    // This may release the last owner, so ad is not touched afterwards.
    showing_.reset();
    if (display_) display_->Dismiss();
}

}  // namespace platform
