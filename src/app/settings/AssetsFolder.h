#pragma once

#include <filesystem>
#include <optional>

namespace app {

// Where the app's content (settings, tables, images) is found when no folder is given:
// assets/ beside the executable (an installed or packaged app), else the assets/ of the
// source tree the app was built from (a development build). A folder counts only when it
// holds the settings file.
class AssetsFolder {
public:
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& executable);
    static std::filesystem::path SourceTreeFolder();
};

}  // namespace app
