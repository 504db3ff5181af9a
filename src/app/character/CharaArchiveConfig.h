#pragma once

#include <filesystem>
#include <memory>

#include "app/character/CharaArchiveData.h"

namespace app {

// The default character profile, made in the editor: the line captions in display order
// with their starting texts. Shared, read-only at run time.
//
//   {"DataGroup": [{"TitleName": "名字", "Content": "Tobrin"}, ...]}
struct CharaArchiveConfig {
    static constexpr const char* FileName = "character/profile.json";

    std::shared_ptr<CharaArchiveData> ArchiveData;

    // The profile in file; a missing or malformed file is logged and gives a profile
    // without lines.
    static CharaArchiveConfig Load(const std::filesystem::path& file);
};

}  // namespace app
