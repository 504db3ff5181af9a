#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Transform;
}  // namespace engine

namespace app {

struct CharaArchiveConfig;
class UI_CharaArchiveWindow;

// The character profile sheet, built hidden: a title bar with the back and "完成" buttons
// over a scrolling list of captioned input rows. New records start from config's profile.
UI_CharaArchiveWindow& BuildCharaArchiveWindow(engine::Transform& parent,
                                               std::shared_ptr<const CharaArchiveConfig> config);
// The same with the default profile shipped in the app's content folder.
UI_CharaArchiveWindow& BuildCharaArchiveWindow(engine::Transform& parent, const std::filesystem::path& assetsFolder);

}  // namespace app
