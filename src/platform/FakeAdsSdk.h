/*
 * Stores the app's requests and callbacks in public fields for a test to inspect. Start and
 * LoadSplashAd return without answering; FinishStart, FailLoad, Render and FailRender later run
 * the stored callbacks directly on the caller's thread. Loaders write into the fake that made
 * them, so loads from different loaders land in one list in call order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"

namespace platform {

// Records what the app asks and answers only when the test says so, through the same
// callbacks a real SDK would make.
class FakeAdsSdk : public AdsSdk {
public:
    class FakeSplashAd : public SplashAd {
    public:
        std::shared_ptr<SplashInteractionCallbacks> interactionListener;
        std::shared_ptr<AppDownloadCallbacks> downloadListener;
        bool interactionOnMainThread = false;
        bool downloadOnMainThread = false;
        // Showing and disposing only count; neither fires a callback, so the test follows up with
        // Click or Close where it needs one.
        int shows = 0;
        int disposals = 0;

        void SetSplashInteractionListener(std::shared_ptr<SplashInteractionCallbacks> listener,
                                          bool callbackOnMainThread) override {
            interactionListener = std::move(listener);
            interactionOnMainThread = callbackOnMainThread;
        }
        void SetDownloadListener(std::shared_ptr<AppDownloadCallbacks> listener,
                                 bool callbackOnMainThread) override {
            downloadListener = std::move(listener);
            downloadOnMainThread = callbackOnMainThread;
        }
        void ShowSplashAd() override { ++shows; }
        void Dispose() override { ++disposals; }

        // The app must have set its interaction listener by now, as the pointer is used unchecked.
        void Click(int type) { interactionListener->OnAdClicked(type); }
        void Close(int type) { interactionListener->OnAdClose(type); }
    };

    struct LoadCall {
        SplashAdRequest request;
        std::shared_ptr<SplashLoadCallbacks> listener;
        int timeoutMilliseconds = 0;
        bool callbackOnMainThread = false;
    };

    class FakeAdNative : public AdNative {
    public:
        explicit FakeAdNative(FakeAdsSdk& sdk) : sdk_(sdk) {}
        void LoadSplashAd(const SplashAdRequest& request, std::shared_ptr<SplashLoadCallbacks> listener,
                          int timeoutMilliseconds, bool callbackOnMainThread) override {
            sdk_.loads.push_back({request, std::move(listener), timeoutMilliseconds, callbackOnMainThread});
        }

    private:
        // A plain reference, so the fake must outlive the loaders it hands out.
        FakeAdsSdk& sdk_;
    };

    std::vector<AdsSdkConfig> inits;
    int starts = 0;
    bool startOnMainThread = false;
    StartCallback pendingStart;
    std::vector<LoadCall> loads;

    void Init(const AdsSdkConfig& config) override { inits.push_back(config); }
    void Start(StartCallback onStarted, bool callbackOnMainThread) override {
        ++starts;
        startOnMainThread = callbackOnMainThread;
        // A second Start before the answer replaces the first callback, which then never runs.
        pendingStart = std::move(onStarted);
    }
    std::shared_ptr<AdNative> CreateAdNative() override { return std::make_shared<FakeAdNative>(*this); }

    // Answers the latest start.
    void FinishStart(bool success, const std::string& message = {}) {
        // Taken out and cleared before the call, so a callback that calls Start again leaves its
        // new callback pending. Without a pending start, calling the empty function throws
        // std::bad_function_call.
        StartCallback answer = std::move(pendingStart);
        pendingStart = {};
        answer(success, message);
    }

    // Answers for the latest load.
    SplashLoadCallbacks& LastLoad() { return *loads.back().listener; }
    // Needs an earlier LoadSplashAd, since back() on an empty list is undefined. The entry stays
    // in the list after the answer.
    void FailLoad(int code, const std::string& message) { LastLoad().OnSplashLoadFail(code, message); }
    // Loads and renders: the ad the app is given.
    std::shared_ptr<FakeSplashAd> Render() {
        // Shared with the app, so the test can read the counters and fire events on the very ad
        // the app received.
        auto ad = std::make_shared<FakeSplashAd>();
        LastLoad().OnSplashLoadSuccess();
        LastLoad().OnSplashRenderSuccess(ad);
        return ad;
    }
    void FailRender(int code, const std::string& message) {
        // A render failure comes after a successful load, so the app sees both callbacks in that
        // order.
        LastLoad().OnSplashLoadSuccess();
        LastLoad().OnSplashRenderFail(code, message);
    }
};

}  // namespace platform
