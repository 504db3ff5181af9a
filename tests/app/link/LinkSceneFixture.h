#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/scene/SceneTester.h"
#include "engine/core/Math.h"
#include "platform/FakeHostAddresses.h"
#include "platform/FakePreferences.h"

namespace app {

class UI_MobileHome;

namespace linktest {

// A bare canvas with the tip window and the home window, and the shell object
// present but never started: enough for the link's tips and its connected
// colour. Tests add the link object before the first frame.
class LinkSceneFixture : public ::testing::Test {
protected:
    LinkSceneFixture();
    ~LinkSceneFixture() override;

    // The confirm tip's text, or empty while it is hidden.
    std::string ConfirmTipText();
    engine::Color SyncButtonColor();
    UI_MobileHome& home();

    platform::FakePreferences store;
    platform::FakeHostAddresses host;
    SceneTester tester;
};

}  // namespace linktest
}  // namespace app
