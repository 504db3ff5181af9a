#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "../../storage/TempFolder.h"
#include "app/scene/SceneTester.h"
#include "app/settings/AppSettings.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace platform {
class AdsSdk;
}

namespace app::adstest {

// The app's real scene on an in-memory preference store and the ad settings below, with the
// advertising SDK the test chooses. Launches are later launches (name recorded, letter read)
// unless the test asks for a first one.
class AdsSceneFixture : public ::testing::Test {
protected:
    AdsSceneFixture();
    ~AdsSceneFixture() override;

    // Builds the scene on sdk (may be null); nothing runs a frame yet.
    void Launch(platform::AdsSdk* sdk, bool firstLaunch = false);
    // Ends the scene; a fixture whose SDK goes before the base's does so first.
    void Close();

    SceneTester& tester() { return *tester_; }
    bool Shown(std::string_view path);
    bool Hidden(std::string_view path);
    bool Covered() { return Shown("MainCanvas"); }

    AppSettings settings;
    platform::FakePreferences store;
    platform::FakeDeviceUtils battery;

private:
    testing::TempFolder dataFolder_;
    std::unique_ptr<SceneTester> tester_;
};

}  // namespace app::adstest
