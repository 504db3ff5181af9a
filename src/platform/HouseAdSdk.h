#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/AdsSdk.h"

namespace platform {

// What puts the house ad on the screen; the scene provides it.
class HouseAdDisplay {
public:
    virtual ~HouseAdDisplay() = default;
    // Gets the full-screen view of the image ready, still hidden; false when it cannot
    // be drawn.
    virtual bool Prepare(const std::filesystem::path& image) = 0;
    // Puts the prepared view up: onClick for a tap on the image, onSkip for the skip button.
    virtual void Present(std::function<void()> onClick, std::function<void()> onSkip) = 0;
    virtual void ShowSecondsLeft(int seconds) = 0;
    virtual void Dismiss() = 0;
};

// The desktop's advertising SDK: a "house ad" of our own that shows a bundled splash
// image full screen for ShowSeconds with a skip button, and never touches the network.
// Nothing runs on its own: Tick, once a frame on the main thread, makes every callback,
// so they all arrive on the main thread whatever the caller asked for.
class HouseAdSdk : public AdsSdk {
public:
    static constexpr double ShowSeconds = 3;

    // The kind reported with a click and with the show callbacks.
    static constexpr int SplashType = 1;
    // How the ad closed.
    static constexpr int CloseSkipped = 1;
    static constexpr int CloseTimeOver = 2;
    // Failure codes of the loader.
    static constexpr int ErrorNotStarted = 1001;
    static constexpr int ErrorNoImage = 1002;
    static constexpr int ErrorNotDrawable = 1003;

    explicit HouseAdSdk(std::filesystem::path image);
    ~HouseAdSdk() override;
    HouseAdSdk(const HouseAdSdk&) = delete;
    HouseAdSdk& operator=(const HouseAdSdk&) = delete;

    // Not owned; without one every ad fails to render.
    void SetDisplay(HouseAdDisplay* display) { display_ = display; }

    void Init(const AdsSdkConfig& config) override;
    // Fails when Init has not run or the configuration holds no application identifier.
    void Start(StartCallback onStarted, bool callbackOnMainThread) override;
    std::shared_ptr<AdNative> CreateAdNative() override;

    // Runs the callbacks that are due and counts down the ad on screen.
    void Tick(double deltaSeconds);

private:
    class Loader;
    class Ad;

    void Post(std::function<void()> action);
    void Load(std::shared_ptr<SplashLoadCallbacks> listener);
    void Show(const std::shared_ptr<Ad>& ad);
    void Close(std::shared_ptr<Ad> ad, int type);
    void Dispose(Ad& ad);

    std::filesystem::path image_;
    HouseAdDisplay* display_ = nullptr;
    bool initialised_ = false;
    bool started_ = false;
    AdsSdkConfig config_;
    std::vector<std::function<void()>> posted_;
    std::shared_ptr<Ad> showing_;
    double secondsLeft_ = 0;
};

}  // namespace platform
