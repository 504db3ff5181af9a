#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/scene/SceneTester.h"
#include "platform/FakePreferences.h"

namespace engine {
class Scene;
}

namespace app {

class UI_TipItem;
class UI_TipWindow;

namespace tipstest {

// A bare canvas carrying the tip window, with the shell object present but never
// started, so its links are the ones set here.
class TipSceneFixture : public ::testing::Test {
protected:
    static constexpr const char* AlbumUrl = "https://tobrin.example/album";
    static constexpr const char* FeedBackUrl = "https://tobrin.example/feedback";
    static constexpr const char* ContactId = "tobrin-help";

    TipSceneFixture();
    ~TipSceneFixture() override;

    static void Build(engine::Scene& scene);

    UI_TipWindow& window();
    UI_TipItem& Item(std::string_view path);
    // The canvas group on the object at the path is at full alpha.
    bool Shown(std::string_view path);
    int ChildCount(std::string_view path);
    float Bar();

    platform::FakePreferences store;
    SceneTester tester;
};

}  // namespace tipstest
}  // namespace app
