#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../storage/TempFolder.h"
#include "app/photos/PhotoManager.h"
#include "app/scene/AppServices.h"
#include "app/scene/SceneTester.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace platform {
class Gallery;
}

namespace app {

// The whole app on fakes, started after its first run with the letter read, at
// 2025-03-05 14:07:09 local time, importing through the gallery the test hands in.
class PhotoSceneFixture : public ::testing::Test {
protected:
    struct Delivery {
        int calls = 0;
        PhotoManager::Texture texture;
        std::optional<std::string> path;
    };

    void Launch(platform::Gallery& gallery);

    PhotoManager& Photos() { return PhotoManager::Instance(); }
    // Toasts on screen now with exactly this text.
    int ToastsWith(const std::string& text);
    // Writes a JPEG of width x height under name in the pictures folder.
    std::string WriteImage(const std::string& name, int width = 8, int height = 6);
    PhotoManager::SelectMediaCallback Into(Delivery& delivery);

    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    testing::TempFolder dataFolder;
    testing::TempFolder pictures;
    AppServices services;
    std::unique_ptr<SceneTester> tester;
};

}  // namespace app
