/*
 * Checks the splash ad's course from SDK start to disposal with a fake SDK that answers only when
 * a test tells it to. Launching a scene starts the SDK on later launches, a successful start
 * requests one ad, and a rendered ad is held in SplashAdMan::SplashAd until it closes. Throughout,
 * the tests watch the cover over home: a failed start, a failed load, a click or a close removes
 * it at once, while a failed render or silence leaves it to the time guard. The last tests cover
 * the request's sizes, the display density and the download listener's log lines without a scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdsSceneFixture.h"
#include "app/shell/ads/Ads_CJS.h"
#include "app/shell/ads/AppDownloadListener.h"
#include "app/shell/ads/SplashAdMan.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "platform/FakeAdsSdk.h"

namespace app::adstest {
namespace {

using ::testing::ElementsAre;

// Keeps the text and the order of the lines and drops the rest, so that matchers can compare plain
// strings.
std::vector<std::string> Texts(const std::vector<engine::LogLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

class AdsStart : public AdsSceneFixture {
protected:
    platform::FakeAdsSdk sdk;

    Ads_CJS& ads() { return Ads_CJS::Instance(); }
    std::vector<std::string> LogTexts() { return Texts(tester().log().Lines()); }
};

TEST_F(AdsStart, LaterLaunchStartsTheSdkWithItsConfigurationAndKeepsTheCoverUntilItAnswers) {
    Launch(&sdk);
    // Several frames pass without an answer, so a start repeated per frame would make the counts
    // below exceed one.
    tester().StepFrames(3);

    ASSERT_EQ(sdk.inits.size(), 1u);
    const platform::AdsSdkConfig& config = sdk.inits[0];
    EXPECT_EQ(config.appId, "5001121");
    EXPECT_EQ(config.appName, "Tobrin");
    EXPECT_TRUE(config.useMediation);
    EXPECT_FALSE(config.debug);
    EXPECT_EQ(config.themeStatus, 0);
    EXPECT_FALSE(config.supportMultiProcess);
    EXPECT_TRUE(config.canReadPhoneState);
    EXPECT_TRUE(config.canWriteExternalStorage);
    EXPECT_TRUE(config.canReadWifiState);
    EXPECT_FALSE(config.canUseLocation);
    EXPECT_TRUE(config.canUseAndroidId);
    EXPECT_FALSE(config.limitPersonalAds);
    EXPECT_TRUE(config.programmaticRecommend);
    EXPECT_EQ(sdk.starts, 1);
    EXPECT_TRUE(sdk.startOnMainThread);

    EXPECT_EQ(ads().InitState(), AdsState::Initing);
    // No ad is requested while the start is pending; the request waits for a successful answer.
    EXPECT_TRUE(sdk.loads.empty());
    EXPECT_TRUE(Covered());
}

TEST_F(AdsStart, StartFailureLogsTheSdkMessageAndUncoversHome) {
    Launch(&sdk);
    tester().StepFrames(1);
    sdk.FinishStart(false, "网络不可用");

    EXPECT_EQ(ads().InitState(), AdsState::Failed);
    // ElementsAre demands exactly this one error line, with the SDK's own message at its end.
    EXPECT_THAT(tester().log().ErrorLines(), ElementsAre("sdk初始化结束：failed,message: 网络不可用"));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Shown("UIMobileHome"));
    EXPECT_TRUE(sdk.loads.empty());
    // Nothing is retried.
    tester().StepFrames(10);
    EXPECT_EQ(sdk.starts, 1);
}

TEST_F(AdsStart, SceneWithoutAnSdkFailsItsStartAndUncoversHome) {
    Launch(nullptr);

    // No frame is stepped first: with no SDK there is nothing to wait for, and the failure has
    // already arrived when Launch returns.
    EXPECT_EQ(ads().InitState(), AdsState::Failed);
    EXPECT_THAT(tester().log().ErrorLines(),
                ElementsAre("sdk初始化结束：failed,message: no advertising SDK is set"));
    EXPECT_FALSE(Covered());
}

TEST_F(AdsStart, StartSuccessRequestsOneSplashAdSizedForTheScreen) {
    Launch(&sdk);
    tester().StepFrames(1);
    sdk.FinishStart(true, "ok");

    EXPECT_EQ(ads().InitState(), AdsState::Inited);
    ASSERT_EQ(sdk.loads.size(), 1u);
    const auto& load = sdk.loads[0];
    EXPECT_EQ(load.request.codeId, "887654321");
    // The tester's 720 x 1560 screen at the default 320 dpi: density 2.
    EXPECT_EQ(load.request.expressViewWidth, 360);
    EXPECT_EQ(load.request.expressViewHeight, 780);
    EXPECT_EQ(load.request.imageWidth, 720);
    EXPECT_EQ(load.request.imageHeight, 1560);
    EXPECT_EQ(load.request.mediationSlot, "");
    // A request that gets no answer is given 3.5 seconds, which is shorter than the five-second
    // cover guard, so a load timeout can uncover home before the guard does.
    EXPECT_EQ(load.timeoutMilliseconds, 3500);
    EXPECT_TRUE(load.callbackOnMainThread);
    // A successful start does not lift the cover; it stays up while the ad is being loaded.
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(tester().log().ErrorLines().empty());
}

TEST_F(AdsStart, FirstRunStartsTheSdkWithoutASplashAndASecondStartBeginsAgain) {
    Launch(&sdk, true);
    tester().StepFrames(1);
    EXPECT_EQ(sdk.starts, 0) << "the first run starts the SDK only once a name is recorded";

    // The argument decides what a successful start leads to: with false the state becomes Inited
    // and no ad is requested, with true the same answer produces a load.
    ads().InitAdSdk(false);
    sdk.FinishStart(true);
    EXPECT_EQ(ads().InitState(), AdsState::Inited);
    EXPECT_TRUE(sdk.loads.empty());

    // A second call is not ignored after a success: the state goes back to Initing and the SDK is
    // started again, for a total of two starts.
    ads().InitAdSdk(true);
    EXPECT_EQ(ads().InitState(), AdsState::Initing);
    EXPECT_EQ(sdk.starts, 2);
    sdk.FinishStart(true);
    EXPECT_EQ(sdk.loads.size(), 1u);
}

// A later launch whose SDK is up and has been asked for a splash ad.
class SplashAd : public AdsStart {
protected:
    // Brings each test to the point where one load is pending. The assertion stops a test whose
    // load is missing before it tries to answer it.
    void SetUp() override {
        Launch(&sdk);
        tester().StepFrames(1);
        sdk.FinishStart(true);
        ASSERT_EQ(sdk.loads.size(), 1u);
    }
};

struct LoadFailure {
    const char* name;
    int code;
    const char* message;
};

// Runs the same expectations for each code and message pair, so the outcome does not depend on the
// kind of load failure.
class SplashLoadFailure : public SplashAd, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(SplashLoadFailure, IsLoggedWithTheTagAndUncoversHome) {
    sdk.FailLoad(GetParam().code, GetParam().message);

    // The tag comes from the settings and brings its own trailing space. The timeout case gives
    // "[Ads] splash load OnSplashLoadFail:-2:load timeout after 3500 ms".
    EXPECT_THAT(LogTexts(), ::testing::Contains("[Ads] splash load OnSplashLoadFail:" +
                                                std::to_string(GetParam().code) + ":" + GetParam().message));
    EXPECT_FALSE(Covered());
    EXPECT_EQ(SplashAdMan::SplashAd, nullptr);
    // Frames are given to a possible retry; the count of one is the request made during set-up.
    tester().StepFrames(10);
    EXPECT_EQ(sdk.loads.size(), 1u) << "no retry";
}

INSTANTIATE_TEST_SUITE_P(Ads, SplashLoadFailure,
                         ::testing::Values(LoadFailure{"NoNetwork", 40000, "网络错误"},
                                           LoadFailure{"TimedOut", -2, "load timeout after 3500 ms"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashAd, RenderedAdIsHeldAndShownWithMainThreadListenersWhileTheCoverStays) {
    // The test keeps its own handle to the ad, so the counters can be compared with what
    // SplashAdMan holds.
    const auto ad = sdk.Render();

    EXPECT_THAT(LogTexts(), ::testing::IsSupersetOf({"OnSplashLoadSuccess", "splash load OnRenderSuccess",
                                                     "SetSplashInteractionListener Invoke"}));
    EXPECT_EQ(SplashAdMan::SplashAd, ad);
    EXPECT_EQ(ad->shows, 1);
    ASSERT_NE(ad->interactionListener, nullptr);
    ASSERT_NE(ad->downloadListener, nullptr);
    // The listeners change the scene's UI, so they are registered for the main thread.
    EXPECT_TRUE(ad->interactionOnMainThread);
    EXPECT_TRUE(ad->downloadOnMainThread);
    EXPECT_TRUE(Covered());

    // Both show events are only logged. Being on screen does not remove the cover, because home
    // would then be uncovered behind a running ad.
    ad->interactionListener->OnAdWillShow(1);
    ad->interactionListener->OnAdDidShow(1);
    EXPECT_THAT(LogTexts(), ::testing::IsSupersetOf({"splash Ad OnAdWillShow 1", "splash Ad OnAdDidShow 1"}));
    EXPECT_TRUE(Covered());
}

TEST_F(SplashAd, ClickUncoversHomeAtOnceAndTheLaterCloseDisposesTheAd) {
    const auto ad = sdk.Render();

    ad->Click(3);
    EXPECT_THAT(LogTexts(), ::testing::Contains("splash Ad OnAdClicked type 3"));
    EXPECT_FALSE(Covered());
    // A click lifts the cover but leaves the ad alive and held; disposal belongs to the close that
    // follows.
    EXPECT_EQ(ad->disposals, 0);
    EXPECT_EQ(SplashAdMan::SplashAd, ad);

    ad->Close(2);
    EXPECT_THAT(LogTexts(), ::testing::Contains("OnAdClose tpye = 2"));
    EXPECT_EQ(ad->disposals, 1);
    EXPECT_EQ(SplashAdMan::SplashAd, nullptr);
    // The close finds the cover already gone and must leave it so.
    EXPECT_FALSE(Covered());
}

TEST_F(SplashAd, CloseWithoutAClickUncoversHomeAndDisposesTheAd) {
    const auto ad = sdk.Render();
    // Shows that time alone does not end the cover this early, so the change below is due to the
    // close.
    tester().StepFrames(30);
    EXPECT_TRUE(Covered());

    ad->Close(1);
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Shown("UIMobileHome"));
    EXPECT_EQ(ad->disposals, 1);
    EXPECT_EQ(SplashAdMan::SplashAd, nullptr);
}

TEST_F(SplashAd, NewRequestFirstDisposesTheAdStillHeld) {
    const auto ad = sdk.Render();

    SplashAdMan::LoadAndShowSplashAd();
    // The old ad goes when the new request is made, not when its answer comes. SplashAd is
    // therefore null while the second load is pending, and the ad is disposed once.
    EXPECT_EQ(ad->disposals, 1);
    EXPECT_EQ(SplashAdMan::SplashAd, nullptr);
    EXPECT_EQ(sdk.loads.size(), 2u);
}

// One way for the SDK to leave the splash without a close or a load failure; the script runs right
// after the successful start.
struct Silence {
    const char* name;
    std::function<void(platform::FakeAdsSdk&)> script;
};

class SplashThatNeverEnds : public SplashAd, public ::testing::WithParamInterface<Silence> {};

// Whatever the SDK does, home is uncovered five seconds after the request at the latest.
TEST_P(SplashThatNeverEnds, LeavesTheCoverForFiveSecondsOnly) {
    GetParam().script(sdk);
    // The guard time in frames. At 30 frames a second, for example, five seconds would be 150
    // frames, and the two checks would fall after frames 148 and 151. The margin keeps rounding in
    // the summed frame times from deciding the result.
    const int guardFrames = static_cast<int>(Ads_CJS::CoverGuardSeconds * SceneTester::FramesPerSecond);
    tester().StepFrames(guardFrames - 2);
    EXPECT_TRUE(Covered());

    tester().StepFrames(3);
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Shown("UIMobileHome"));
}

// None of these reaches a path that uncovers home by itself, so the guard is what ends all three,
// even when an ad is on screen.
INSTANTIATE_TEST_SUITE_P(
    Ads, SplashThatNeverEnds,
    ::testing::Values(Silence{"RenderFails",
                              [](platform::FakeAdsSdk& sdk) { sdk.FailRender(10003, "render timeout"); }},
                      Silence{"NoAnswer", [](platform::FakeAdsSdk&) {}},
                      Silence{"ShownButNeverClosed", [](platform::FakeAdsSdk& sdk) { sdk.Render(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashAd, RenderFailureIsOnlyLogged) {
    sdk.FailRender(10003, "render timeout");
    EXPECT_THAT(LogTexts(), ::testing::Contains("OnRenderFailed"));
    // Unlike a load failure, a render failure does not lift the cover; the guard tests above show
    // when it goes.
    EXPECT_TRUE(Covered());
    EXPECT_EQ(SplashAdMan::SplashAd, nullptr);
}

struct Screen {
    int width;
    int height;
    float density;
    int expressWidth;
    int expressHeight;
};

class SplashRequest : public ::testing::TestWithParam<Screen> {};

// Width and height are divided by the density and rounded to the nearest unit, while the image
// keeps the raw pixels. In the third case 2561 / 2 = 1280.5 must give 1281, which tells rounding
// halves up from both truncation and rounding to even, as those give 1280.
TEST_P(SplashRequest, ExpressViewIsTheScreenInUnitsRoundedAndTheImageItsPixels) {
    const Screen screen = GetParam();
    const platform::SplashAdRequest request =
        SplashAdMan::BuildRequest(screen.width, screen.height, screen.density);
    EXPECT_EQ(request.expressViewWidth, screen.expressWidth);
    EXPECT_EQ(request.expressViewHeight, screen.expressHeight);
    EXPECT_EQ(request.imageWidth, screen.width);
    EXPECT_EQ(request.imageHeight, screen.height);
}

INSTANTIATE_TEST_SUITE_P(Ads, SplashRequest,
                         ::testing::Values(Screen{1080, 2340, 2.75f, 393, 851},  // 392.7 and 850.9
                                           Screen{720, 1560, 2, 360, 780},
                                           Screen{1439, 2561, 2, 720, 1281},  // halves round up
                                           Screen{1080, 1920, 3, 360, 640}));

TEST(SplashDensity, IsTheScreenDpiOverTheBaselineOf160) {
    // The dpi is shared by the whole process, so the old value is put back for later tests. The
    // check is an EXPECT, so a failure still reaches that line. Here 440 / 160 = 2.75.
    const float dpi = engine::Screen::dpi();
    engine::Screen::SetDpi(440);
    EXPECT_FLOAT_EQ(SplashAdMan::DisplayDensity(), 2.75f);
    engine::Screen::SetDpi(dpi);
}

TEST(AppDownload, EachEventWritesItsOneLine) {
    engine::LogCapture log;
    AppDownloadListener listener;
    listener.OnIdle();
    listener.OnDownloadActive();
    listener.OnDownloadPaused();
    listener.OnDownloadFailed();
    listener.OnDownloadFinished();
    listener.OnInstalled();
    // ElementsAre fixes number and order as well as text, so an event that logged twice or not at
    // all would fail.
    EXPECT_THAT(Texts(log.Lines()),
                ElementsAre("OnIdle 下载未开始", "OnDownloadActive 下载中，点击下载区域暂停",
                            "OnDownloadPaused 下载暂停，点击下载区域继续",
                            "OnDownloadFailed 下载失败，点击下载区域重新下载", "OnDownloadFinished 下载完成",
                            "OnInstalled 安装完成，点击下载区域打开 "));
}

}  // namespace
}  // namespace app::adstest
