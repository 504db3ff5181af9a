/*
 * Checks how the optional gallery entry of the settings is read and how faults in it are reported.
 * Each test passes a JSON value to LoadWith, which puts it into a copy of the shipped settings,
 * writes that to a temporary folder and loads it through AppSettings, so the gallery entry is all
 * that varies between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../storage/TempFolder.h"
#include "app/settings/AppSettings.h"

namespace app {
namespace {

using Json = nlohmann::json;

// The shipped settings with the gallery entry replaced.
class GallerySettingTest : public ::testing::Test {
protected:
    AppSettings LoadWith(const std::optional<Json>& gallery) {
        Json settings =
            Json::parse(std::ifstream(std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets" / "settings.json"));
        // Erasing first makes nullopt stand for an absent key, which is a different case from a
        // null Folder.
        settings.erase("Gallery");
        if (gallery) settings["Gallery"] = *gallery;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load reads it.
        std::ofstream(file, std::ios::trunc) << settings.dump();
        return AppSettings::Load(file);
    }

    testing::TempFolder folder;
    std::filesystem::path file = folder / "settings.json";
};

TEST_F(GallerySettingTest, FolderIsOptionalAndNullMeansTheDesktopDefault) {
    EXPECT_EQ(AppSettings::Load(std::filesystem::path(TOBRIN_SOURCE_DIR) / "assets" / "settings.json")
                  .Gallery.Folder,
              std::nullopt);
    EXPECT_EQ(LoadWith(std::nullopt).Gallery.Folder, std::nullopt);
    EXPECT_EQ(LoadWith(Json{{"Folder", nullptr}}).Gallery.Folder, std::nullopt);
    EXPECT_EQ(LoadWith(Json{{"Folder", "/srv/photos"}}).Gallery.Folder, "/srv/photos");
}

// A missing Gallery is accepted, but a Gallery object without Folder is not, hence the empty
// object below. A misspelt key is reported under its own name, Gallery.Foldr.
TEST_F(GallerySettingTest, ABrokenEntryIsAnErrorNamingItsKey) {
    const struct {
        Json gallery;
        const char* key;
    } cases[] = {
        {Json{{"Folder", ""}}, "Gallery.Folder"},
        {Json{{"Folder", 5}}, "Gallery.Folder"},
        {Json::object(), "Gallery.Folder"},
        {Json{{"Folder", nullptr}, {"Foldr", "/x"}}, "Gallery.Foldr"},
        {Json("/srv/photos"), "Gallery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gallery.dump());
        try {
            LoadWith(c.gallery);
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& error) {
            EXPECT_EQ(error.Key(), c.key);
        }
    }
}

}  // namespace
}  // namespace app
