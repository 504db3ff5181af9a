#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FirstRunSceneFixture.h"
#include "app/scene/Theme.h"
#include "app/shell/UIManager.h"
#include "engine/core/Math.h"
#include "engine/media/Texture2D.h"

namespace app::firstruntest {
namespace {

using engine::Color;
using engine::Vector2;

// Screenshots are artefacts of the test run, kept in the build tree for a look.
class FirstRunScreenshotTest : public FirstRunSceneFixture {
protected:
    engine::Texture2D Shoot(const char* name) {
        tester().StepFrames(2);
        const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "screenshots" / "firstrun";
        std::filesystem::create_directories(folder);
        tester().SaveScreenshot(folder / (std::string(name) + ".png"));
        return tester().Screenshot();
    }
    // The pixel offset (screen pixels) from the centre of the object at path.
    Color At(const engine::Texture2D& shot, const char* path, Vector2 offset = {0, 0}) {
        const Vector2 point = tester().ScreenCentre(path) + offset;
        return shot.GetPixel(static_cast<int>(point.x), shot.height() - 1 - static_cast<int>(point.y));
    }
    static bool Near(Color a, Color b) {
        constexpr float tolerance = 0.04f;
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }
};

TEST_F(FirstRunScreenshotTest, TheNameCardOverTheGreeting) {
    Launch();
    WaitForNameCard();

    const engine::Texture2D shot = Shoot("name-card");

    // The confirm button's fill beside its caption, the field, the card and the window's paper.
    EXPECT_TRUE(Near(At(shot, "UILoginWindow/BtnCompleted", {-200, 0}), Theme::Accent));
    EXPECT_TRUE(Near(At(shot, "UILoginWindow/NameInput", {200, 0}), Theme::SurfaceMuted));
    EXPECT_TRUE(Near(At(shot, "UILoginWindow/NormalCanvas", {0, -240}), Theme::Surface));
    EXPECT_TRUE(Near(shot.GetPixel(10, shot.height() / 2), Theme::Background));
}

TEST_F(FirstRunScreenshotTest, TheCongratulationWithTheRecordedName) {
    Launch();
    WaitForNameCard();
    AgreeToPrivacy();
    EnterName("小明");
    while (Alpha("UILoginWindow/CongratuCanvas") < 0.95f) tester().StepFrames(1);

    const engine::Texture2D shot = Shoot("congratulation");

    // Some stroke of the name, in the accent colour, along the middle of its line.
    bool accentFound = false;
    for (float x = -60; x <= 60 && !accentFound; x += 1)
        accentFound = Near(At(shot, "UILoginWindow/UserName", {x, 0}), Theme::Accent);
    EXPECT_TRUE(accentFound);
}

TEST_F(FirstRunScreenshotTest, TheHomeScreenWithTheNavigationBar) {
    store.values["FirstOpen"] = std::int32_t{1};
    store.values["ReadLetter"] = std::int32_t{1};
    Launch();
    shell().ShowMain();

    const engine::Texture2D shot = Shoot("navigation-bar");

    // The white bar between two tabs' icons.
    EXPECT_TRUE(Near(At(shot, "UINavigationWindow/BtnHome", {80, 0}), Theme::Surface));
}

}  // namespace
}  // namespace app::firstruntest
