#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Prefab.h"

namespace app {

class UI_AlbumMode;
class UI_CharaIcon;
class UI_TimeWidget;

// A template file that is missing, not JSON, not shaped as the table, or naming a template
// that has no builder.
class TemplateTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One template of the table: its name, as designs store it, and what builds it. Entries are
// compared by the identity of ModeAsset, so one asset stands for its template.
template <typename View>
struct TemplateResData {
    std::string FileName;
    std::shared_ptr<const engine::Prefab<View>> ModeAsset;
};

using AlbumResData = TemplateResData<UI_AlbumMode>;
using CharaIconResData = TemplateResData<UI_CharaIcon>;
using TimeResData = TemplateResData<UI_TimeWidget>;

// The builders the home design offers, by template name; the table file says which are listed.
struct AlbumTemplateBuilders {
    std::map<std::string, engine::Prefab<UI_AlbumMode>> Albums;
    std::map<std::string, engine::Prefab<UI_CharaIcon>> CharaIcons;
    std::map<std::string, engine::Prefab<UI_TimeWidget>> TimeWidgets;
};

// The album, character widget and clock widget templates by name.
class AlbumDataResConfig {
public:
    std::vector<AlbumResData> Config;
    std::vector<CharaIconResData> CharaIconConfig;
    std::vector<TimeResData> TimeWidConfig;

    // Reads the table from JSON, each list in order, a name at most once per list:
    //   {"Config": [{"FileName": "album_polaroid_03"}], "CharaIconConfig": [...], "TimeWidConfig": [...]}
    // Unknown keys are refused so that a misspelt key is not silently dropped. The table comes
    // back as the file made it; its owner calls Init.
    static AlbumDataResConfig Load(const std::filesystem::path& file, const AlbumTemplateBuilders& builders);

    // Builds the lookups from the three lists; a name met twice keeps its first entry.
    void Init();
    // None for a name not in the table.
    std::shared_ptr<const engine::Prefab<UI_AlbumMode>> GetModeAsset(const std::string& fileName) const;
    std::shared_ptr<const engine::Prefab<UI_TimeWidget>> GetTimeAsset(const std::string& fileName) const;
    std::shared_ptr<const engine::Prefab<UI_CharaIcon>> GetCharaIconAsset(const std::string& fileName) const;

private:
    template <typename View>
    using Lookup = std::unordered_map<std::string, std::shared_ptr<const engine::Prefab<View>>>;

    Lookup<UI_AlbumMode> modeMap_;
    Lookup<UI_CharaIcon> charaIconMap_;
    Lookup<UI_TimeWidget> timeMap_;
};

}  // namespace app
