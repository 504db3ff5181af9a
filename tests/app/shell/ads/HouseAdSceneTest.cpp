/*
 * Runs the app's scene with the desktop advertising SDK and the bundled splash image, from launch
 * to home. Unlike a scripted fake, this SDK answers by itself over a few frames, so the tests step
 * to the splash and then tap, wait or skip like a user. They judge the result by the canvas
 * groups, the log and, in one case, by comparing screen pixels with the image. The final two tests
 * take away the application identifier or the image and expect home without a splash.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "AdsSceneFixture.h"
#include "app/settings/AssetsFolder.h"
#include "app/shell/ads/Ads_CJS.h"
#include "engine/core/Log.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/Texture2D.h"
#include "platform/HouseAdSdk.h"

namespace app::adstest {
namespace {

// Frames from the scene's build to the splash on screen: the start is answered, the image
// loads and renders, the show callbacks follow.
constexpr int FramesToShow = 3;

std::filesystem::path SplashImage() { return AssetsFolder::SourceTreeFolder() / "ads" / "splash.png"; }

// The desktop's own SDK over the bundled splash image, in the app's scene.
class HouseAdScene : public AdsSceneFixture {
protected:
    platform::HouseAdSdk houseAd{SplashImage()};
    // Points to a file that is not expected in the build tree, so that loading it fails.
    platform::HouseAdSdk withoutImage{std::filesystem::path(TOBRIN_BINARY_DIR) / "no-such-splash.png"};

    // The two SDK members are destroyed before the base destructor runs, so the scene that uses
    // them has to end here.
    ~HouseAdScene() override { Close(); }

    bool LogHas(const std::string& text) { return tester().log().Contains(text); }

    // Screenshots are artefacts of the test run, kept in the build tree for a look.
    engine::Texture2D Screenshot(const char* name) {
        const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "screenshots" / "ads";
        std::filesystem::create_directories(folder);
        tester().SaveScreenshot(folder / (std::string(name) + ".png"));
        // A separate capture is returned for the comparison; the saved file is not read back.
        return tester().Screenshot();
    }

    // How many of a grid of points of the screen show the splash image's own colour.
    static int PointsLikeTheSplash(const engine::Texture2D& screen) {
        // Compares the same coordinates on the screen and in the image, which works when the image
        // covers the screen at its own size. The grid has 7 rows of 3 points and keeps off the
        // edges: on a 720 x 1560 screen the first point is at 180, 195.
        const auto splash = engine::ImageLoader::FromFile(SplashImage());
        int alike = 0;
        for (int row = 1; row <= 7; ++row) {
            for (int column = 1; column <= 3; ++column) {
                const int x = screen.width() * column / 4;
                const int y = screen.height() * row / 8;
                const engine::Color a = screen.GetPixel(x, y);
                const engine::Color b = splash->GetPixel(x, y);
                if (std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f)
                    ++alike;
            }
        }
        return alike;
    }
};

TEST_F(HouseAdScene, LaterLaunchShowsTheSplashFullScreenThenHomeAfterSkip) {
    Launch(&houseAd);
    tester().StepFrames(FramesToShow);

    EXPECT_TRUE(Shown("UISplashAd"));
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(LogHas("splash Ad OnAdDidShow 1"));
    EXPECT_EQ(tester().ReadText("UISplashAd/BtnSkip/SkipText"), "跳过 3");
    // At least 20 of the 21 points must match, so one may be covered by something drawn over the
    // image.
    EXPECT_GE(PointsLikeTheSplash(Screenshot("later-launch-1-splash")), 20);

    tester().Tap("UISplashAd/BtnSkip");
    tester().StepFrames(1);
    // A skip closes with type 1; a countdown that runs out closes with type 2.
    EXPECT_TRUE(LogHas("OnAdClose tpye = 1"));
    EXPECT_TRUE(Hidden("UISplashAd"));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Shown("UIMobileHome"));
    // A few points may match by chance in colour, so the limit is 3 and not 0.
    EXPECT_LE(PointsLikeTheSplash(Screenshot("later-launch-2-home")), 3);
    EXPECT_TRUE(tester().log().ErrorLines().empty());
}

TEST_F(HouseAdScene, SplashCountsDownAndClosesAfterThreeSeconds) {
    Launch(&houseAd);
    tester().StepFrames(FramesToShow);
    tester().WaitSeconds(1);
    EXPECT_EQ(tester().ReadText("UISplashAd/BtnSkip/SkipText"), "跳过 2");
    EXPECT_TRUE(Covered());

    // Brackets the three seconds: about 2.9 seconds after the first wait began the ad is still up,
    // and at about 3.1 it has closed.
    tester().WaitSeconds(1.9);
    EXPECT_TRUE(Covered());
    tester().WaitSeconds(0.2);
    EXPECT_TRUE(LogHas("OnAdClose tpye = 2"));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Hidden("UISplashAd"));
}

TEST_F(HouseAdScene, TapOnTheImageUncoversHomeWhileTheAdStaysUntilItEnds) {
    Launch(&houseAd);
    tester().StepFrames(FramesToShow);

    tester().Tap("UISplashAd/SplashImage");
    tester().StepFrames(1);
    EXPECT_TRUE(LogHas("splash Ad OnAdClicked type 1"));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Shown("UISplashAd"));

    // The ad has already been up for a few frames, so waiting its full show time takes it past its
    // end.
    tester().WaitSeconds(platform::HouseAdSdk::ShowSeconds);
    EXPECT_TRUE(Hidden("UISplashAd"));
}

TEST_F(HouseAdScene, WithoutAnApplicationIdentifierTheStartFailsAndNoSplashShows) {
    // Has to come before Launch, which builds the scene and hands it the settings.
    settings.Ads.AppId.clear();
    Launch(&houseAd);
    tester().StepFrames(FramesToShow);

    EXPECT_EQ(Ads_CJS::Instance().InitState(), AdsState::Failed);
    EXPECT_THAT(
        tester().log().ErrorLines(),
        ::testing::Contains("sdk初始化结束：failed,message: no application identifier in the settings"));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Hidden("UISplashAd"));
}

TEST_F(HouseAdScene, MissingSplashImageFailsTheLoadAndUncoversHome) {
    Launch(&withoutImage);
    tester().StepFrames(FramesToShow);

    // Matches the line up to the path, because the path depends on the build folder.
    EXPECT_TRUE(LogHas("[Ads] splash load OnSplashLoadFail:" +
                       std::to_string(platform::HouseAdSdk::ErrorNoImage) + ":no splash image at "));
    EXPECT_FALSE(Covered());
    EXPECT_TRUE(Hidden("UISplashAd"));
}

}  // namespace
}  // namespace app::adstest
