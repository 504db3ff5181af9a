/*
 * Drives HouseAdSdk through start, load, show and close with a recording display in place of a
 * screen. The SDK answers from Tick, so the helpers make a request, check that nothing has arrived
 * yet, tick one frame and then look at what was reported. ShowAd builds on Start and Load and
 * leaves an ad on screen; the tests then tap it, let its time run out or dispose it. Listeners
 * keep their events as strings, so both order and content can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/HouseAdSdk.h"

namespace platform {
namespace {

// One tick at 30 frames a second; the frame counts expected below rest on it.
constexpr double Frame = 1.0 / 30;

// A screen that remembers what the SDK put on it and lets the test tap it.
class RecordingDisplay : public HouseAdDisplay {
public:
    // The answer Prepare gives; a test clears it to act as a screen that cannot draw the image.
    bool drawable = true;
    std::vector<std::filesystem::path> prepared;
    bool presented = false;
    int dismissals = 0;
    std::vector<int> secondsShown;
    std::function<void()> click;
    std::function<void()> skip;

    bool Prepare(const std::filesystem::path& image) override {
        prepared.push_back(image);
        return drawable;
    }
    void Present(std::function<void()> onClick, std::function<void()> onSkip) override {
        presented = true;
        // Keeping the callbacks lets a test tap the ad by calling click() or skip(). They stay set
        // after Dismiss.
        click = std::move(onClick);
        skip = std::move(onSkip);
    }
    void ShowSecondsLeft(int seconds) override {
        // Records changes only, so repeated calls with the same number leave one entry and a full
        // countdown reads 3, 2, 1.
        if (secondsShown.empty() || secondsShown.back() != seconds) secondsShown.push_back(seconds);
    }
    void Dismiss() override {
        // Dismissals are counted as well as flagged, so a second dismissal of an ad that is
        // already gone would show.
        presented = false;
        ++dismissals;
    }
};

struct LoadEvents : SplashLoadCallbacks {
    std::vector<std::string> events;
    std::shared_ptr<SplashAd> ad;
    void OnSplashLoadFail(int code, const std::string&) override {
        events.push_back("fail " + std::to_string(code));
    }
    void OnSplashLoadSuccess() override { events.push_back("loaded"); }
    void OnSplashRenderSuccess(const std::shared_ptr<SplashAd>& rendered) override {
        events.push_back("rendered");
        // Holds on to the ad, so it is still there for the test after the callback returns.
        ad = rendered;
    }
    void OnSplashRenderFail(int code, const std::string&) override {
        events.push_back("render fail " + std::to_string(code));
    }
};

struct ShowEvents : SplashInteractionCallbacks {
    std::vector<std::string> events;
    std::function<void()> onClose;
    void OnAdClicked(int type) override { events.push_back("clicked " + std::to_string(type)); }
    void OnAdDidShow(int type) override { events.push_back("did show " + std::to_string(type)); }
    void OnAdWillShow(int type) override { events.push_back("will show " + std::to_string(type)); }
    void OnAdClose(int type) override {
        events.push_back("closed " + std::to_string(type));
        // Runs after the event is recorded and still inside the SDK's callback, so a test can
        // dispose the ad at that very moment.
        if (onClose) onClose();
    }
};

class HouseAd : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::filesystem::path image;
    // Declared before the SDK, and so destroyed after it; the SDK is given a plain pointer to this
    // display.
    RecordingDisplay display;
    std::unique_ptr<HouseAdSdk> sdk;

    HouseAd() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tobrin-housead-XXXXXX").string();
        // mkdtemp writes the unique suffix over the X's in place, so it needs a writable string. A
        // folder per test keeps tests that run side by side apart.
        folder = ::mkdtemp(pattern.data());
        image = folder / "splash.png";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the SDK sees it. The text need not be an image, because RecordingDisplay decodes
        // nothing.
        std::ofstream(image) << "an image the display decodes";
        sdk = std::make_unique<HouseAdSdk>(image);
        sdk->SetDisplay(&display);
    }
    ~HouseAd() override { std::filesystem::remove_all(folder); }

    static AdsSdkConfig Config(std::string appId) {
        AdsSdkConfig config;
        config.appId = std::move(appId);
        return config;
    }

    // Starts the SDK and returns what the start reported.
    std::string Start(const std::string& appId) {
        sdk->Init(Config(appId));
        // The starting value stands for "no answer yet", which is what the check before the tick
        // looks for.
        std::string outcome = "none";
        sdk->Start(
            [&outcome](bool success, const std::string& message) {
                outcome = (success ? "ok: " : "failed: ") + message;
            },
            true);
        EXPECT_EQ(outcome, "none") << "answered before the frame";
        sdk->Tick(Frame);
        return outcome;
    }

    std::shared_ptr<LoadEvents> Load() {
        auto listener = std::make_shared<LoadEvents>();
        sdk->CreateAdNative()->LoadSplashAd(SplashAdRequest{}, listener, 3500, true);
        // The listener must stay silent until the tick; an answer from inside LoadSplashAd would
        // fail here.
        EXPECT_TRUE(listener->events.empty()) << "answered before the frame";
        sdk->Tick(Frame);
        return listener;
    }

    // A started SDK with its ad on screen and the show callbacks delivered.
    std::shared_ptr<ShowEvents> ShowAd(std::shared_ptr<SplashAd>& ad) {
        EXPECT_EQ(Start("app"), "ok: house ad ready");
        ad = Load()->ad;
        auto listener = std::make_shared<ShowEvents>();
        // The listener is attached before the show, so it is in place for the first callbacks.
        ad->SetSplashInteractionListener(listener, true);
        ad->ShowSplashAd();
        // This tick delivers the show callbacks and also uses up the first frame of the ad's time.
        sdk->Tick(Frame);
        return listener;
    }

    static long Closes(const ShowEvents& events) {
        return std::count_if(events.events.begin(), events.events.end(),
                             [](const std::string& event) { return event.starts_with("closed"); });
    }

    // Frames until the ad closes (again), at most limit; -1 when it does not.
    int FramesUntilClosed(const ShowEvents& events, int limit) {
        // Counts from the closes already recorded, so only a new one ends the loop. That lets the
        // same call prove that a closed ad does not close again.
        const long before = Closes(events);
        for (int frame = 1; frame <= limit; ++frame) {
            sdk->Tick(Frame);
            if (Closes(events) > before) return frame;
        }
        return -1;
    }
};

TEST_F(HouseAd, StartFailsWithoutApplicationIdentifierOrInit) {
    EXPECT_EQ(Start(""), "failed: no application identifier in the settings");

    // A second SDK is needed because the Start helper always calls Init first.
    HouseAdSdk fresh(image);
    std::string outcome;
    fresh.Start(
        [&outcome](bool success, const std::string& message) {
            outcome = (success ? "ok: " : "failed: ") + message;
        },
        true);
    fresh.Tick(Frame);
    EXPECT_EQ(outcome, "failed: the SDK was not initialised");
}

TEST_F(HouseAd, LoadFailsBeforeAStartAndWithoutTheImage) {
    EXPECT_EQ(Load()->events,
              (std::vector<std::string>{"fail " + std::to_string(HouseAdSdk::ErrorNotStarted)}));

    ASSERT_EQ(Start("app"), "ok: house ad ready");
    // The image goes away after a successful start, so this shows that loading looks for the file
    // again.
    std::filesystem::remove(image);
    EXPECT_EQ(Load()->events, (std::vector<std::string>{"fail " + std::to_string(HouseAdSdk::ErrorNoImage)}));
    // Neither failure got as far as asking the display to prepare the image.
    EXPECT_TRUE(display.prepared.empty());
}

TEST_F(HouseAd, AnImageTheScreenCannotDrawLoadsButFailsToRender) {
    ASSERT_EQ(Start("app"), "ok: house ad ready");
    display.drawable = false;
    const auto listener = Load();
    // Loading and rendering are reported apart: the file is there, so "loaded" comes first, and
    // only the drawing fails.
    EXPECT_EQ(
        listener->events,
        (std::vector<std::string>{"loaded", "render fail " + std::to_string(HouseAdSdk::ErrorNotDrawable)}));
    EXPECT_EQ(display.prepared, std::vector<std::filesystem::path>{image});

    // With no display at all the render fails with the same code as with a display that refuses
    // the image.
    sdk->SetDisplay(nullptr);
    EXPECT_EQ(Load()->events.back(), "render fail " + std::to_string(HouseAdSdk::ErrorNotDrawable));
}

TEST_F(HouseAd, ShownAdCountsDownThreeSecondsAndCloses) {
    std::shared_ptr<SplashAd> ad;
    const auto events = ShowAd(ad);
    EXPECT_TRUE(display.presented);
    EXPECT_EQ(events->events, (std::vector<std::string>{"will show 1", "did show 1"}));

    // One frame of the three seconds went with the show callbacks.
    const int frames = FramesUntilClosed(*events, 200);
    // With a ShowSeconds of 3 this is 3 * 30 - 1 = 89 frames, as ShowAd has spent one. The limit
    // of 200 leaves room, so an ad that closes late gives its real count instead of -1.
    EXPECT_EQ(frames, static_cast<int>(HouseAdSdk::ShowSeconds * 30) - 1);
    EXPECT_EQ(events->events.back(), "closed " + std::to_string(HouseAdSdk::CloseTimeOver));
    EXPECT_EQ(display.secondsShown, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(display.presented);
}

TEST_F(HouseAd, SkipClosesAtTheNextFrameAndAClickLeavesTheAdUp) {
    std::shared_ptr<SplashAd> ad;
    const auto events = ShowAd(ad);

    // A tap is reported at the next tick and does not close the ad.
    display.click();
    sdk->Tick(Frame);
    EXPECT_EQ(events->events.back(), "clicked " + std::to_string(HouseAdSdk::SplashType));
    EXPECT_TRUE(display.presented);

    display.skip();
    // The last event is still the click, so the skip is held until the frame and not answered from
    // inside the display's callback.
    EXPECT_EQ(events->events.back(), "clicked 1") << "answered before the frame";
    sdk->Tick(Frame);
    EXPECT_EQ(events->events.back(), "closed " + std::to_string(HouseAdSdk::CloseSkipped));
    EXPECT_FALSE(display.presented);
    // 120 frames are four seconds, longer than the ad's whole time, so a countdown still running
    // after the skip would close it a second time here.
    EXPECT_EQ(FramesUntilClosed(*events, 120), -1) << "closed only once";
}

TEST_F(HouseAd, DisposingFromTheCloseCallbackOrWhileShownEndsEverything) {
    std::shared_ptr<SplashAd> ad;
    auto events = ShowAd(ad);
    // What the app does: dispose the ad it is told has closed.
    events->onClose = [&ad] { ad->Dispose(); };
    display.skip();
    sdk->Tick(Frame);
    EXPECT_EQ(events->events.back(), "closed 1");

    // The same SDK starts, loads and shows again after the disposal. The new listener has no
    // onClose, so the ad is disposed only by the line below.
    events = ShowAd(ad);
    ad->Dispose();
    EXPECT_FALSE(display.presented);
    // Taken after the disposal, so the comparison at the end shows that later frames do not
    // dismiss the display again.
    const int dismissals = display.dismissals;
    EXPECT_EQ(FramesUntilClosed(*events, 120), -1) << "a disposed ad makes no callback";
    EXPECT_EQ(display.dismissals, dismissals);
}

}  // namespace
}  // namespace platform
