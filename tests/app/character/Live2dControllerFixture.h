#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <date/date.h>

#include "../storage/TempFolder.h"
#include "app/character/Live2dController.h"
#include "app/scene/SceneTester.h"
#include "engine/core/Math.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakeGallery.h"
#include "platform/FakePreferences.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace app::charactertest {

// A small model built in code, two units wide per part so taps land where the test says:
//   parameters  0 "Width" -1..1 (default 0), 1 "Size" 0..10 (default 2), 2 "Switch" 0..1 (default 1)
//   drawables   0 "Left" and 1 "Right": white squares beside each other, 2 × 2 units
//   hit shapes  "Head" on layer 10: a 2 × 2 box at the root; "Decoy" on layer 3: a box 3 units above
struct TestModel {
    static constexpr int ParameterCount = 3;
    static constexpr int DrawableCount = 2;
    static constexpr engine::Vector2 DecoyCentre{0, 3};

    static engine::GameObject& Build(engine::Transform& parent, const std::string& name = "TestModel");
};

// The app's real scene after its first run, on fakes and a manual clock, with the test model
// under the controller in place of the shipped character and no tables but those a test gives.
// Launch steps one frame, so the controller has started.
class Live2dControllerFixture : public ::testing::Test {
protected:
    Live2dControllerFixture();
    ~Live2dControllerFixture() override;

    static constexpr date::local_seconds Afternoon =
        date::local_days{date::year{2026} / 3 / 4} + std::chrono::hours{14};

    // Local time of the launch (UTC zone).
    void Launch(date::local_seconds now = Afternoon);
    // The same with the shipped character, its tables and its placements.
    void LaunchShipped(date::local_seconds now = Afternoon);

    Live2dController& Controller() { return *controller_; }
    SceneTester& tester() { return *tester_; }
    // A line for a tap table; its clip is left out (nothing to hear in a test).
    static std::shared_ptr<AudioData> Line(const std::string& name, const std::string& content, float duration = 2);
    // A tap table whose random draws are counted and always pick index pick.
    Live2dAudioConfig CountedTable(std::vector<std::shared_ptr<AudioData>> lines, int pick = 0);
    int draws = 0;

    // Finger 0 down at the screen point for frames frames, then up.
    void Hold(engine::Vector2 screen, int frames = 1);
    // The screen point of a point in the model's space.
    engine::Vector2 ScreenOf(engine::Vector2 model);
    bool BubbleShown();
    std::string BubbleText();

    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    platform::FakeGallery gallery;
    testing::TempFolder dataFolder;
    testing::TempFolder assetsFolder;

private:
    void Start(date::local_seconds now, bool shipped);

    std::unique_ptr<SceneTester> tester_;
    Live2dController* controller_ = nullptr;
};

}  // namespace app::charactertest
