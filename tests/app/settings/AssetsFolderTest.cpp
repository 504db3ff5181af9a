/*
 * Checks that AssetsFolder::Find takes the assets folder beside the executable if it holds
 * settings.json, and the source tree's folder otherwise.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../storage/TempFolder.h"
#include "app/settings/AssetsFolder.h"

namespace app {
namespace {

// An executable in a bin/ folder that may or may not have assets/ beside it.
class AssetsFolderFixture : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so beside is already set. The executable
    // itself is never created; only its path is used.
    AssetsFolderFixture() { std::filesystem::create_directories(beside); }

    testing::TempFolder folder;
    std::filesystem::path executable = folder / "bin" / "tobrin";
    std::filesystem::path beside = folder / "bin" / "assets";
    std::filesystem::path sourceTree = std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets";
};

TEST_F(AssetsFolderFixture, AssetsBesideTheExecutableComeFirst) {
    std::ofstream(beside / "settings.json") << "{}";

    EXPECT_EQ(AssetsFolder::Find(executable), beside);
}

TEST_F(AssetsFolderFixture, AFolderBesideWithoutSettingsFallsBackToTheSourceTree) {
    // The folder exists and is not empty, so only the lack of settings.json can cause the
    // fallback.
    std::ofstream(beside / "other.json") << "{}";

    EXPECT_EQ(AssetsFolder::Find(executable), sourceTree);
    EXPECT_EQ(AssetsFolder::SourceTreeFolder(), sourceTree);
}

}  // namespace
}  // namespace app
