/*
 * Tests the candidate folders in order for a settings file and returns the first that has one, or
 * nullopt; the source tree's path is fixed at build time by a macro.
 */
#include "app/settings/AssetsFolder.h"

#include <system_error>

#include "app/settings/AppSettings.h"

namespace app {

namespace {

bool HoldsSettings(const std::filesystem::path& folder) {
    // With an error_code a failed lookup gives false instead of throwing, so Find goes on to the
    // next candidate.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / AppSettings::FileName, error);
}

}  // namespace

std::filesystem::path AssetsFolder::SourceTreeFolder() { return TOBRIN_SOURCE_ASSETS_DIR; }

std::optional<std::filesystem::path> AssetsFolder::Find(const std::filesystem::path& executable) {
    const std::filesystem::path beside = executable.parent_path() / "assets";
    if (HoldsSettings(beside)) return beside;
    if (HoldsSettings(SourceTreeFolder())) return SourceTreeFolder();
    return std::nullopt;
}

}  // namespace app
