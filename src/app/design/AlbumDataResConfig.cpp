/*
 * Reads the template table from JSON and answers lookups by name. Load checks the whole file
 * against the supplied builders and throws TemplateTableError at the first mismatch, so a caller
 * gets a complete table or none. Init then indexes the three lists, and the getters read only
 * those indexes. Lists and indexes share the same asset pointers, which keeps comparison by
 * identity valid across both.
 */
#include "app/design/AlbumDataResConfig.h"

#include <fstream>
#include <set>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::json;

// Puts the file and the place in front of the reason, as in "table.json: Config[2]: missing".
// Being noreturn, it lets the checks below go on without an else.
[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view where, std::string_view what) {
    throw TemplateTableError(fmt::format("{}: {}: {}", file.string(), where, what));
}

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw TemplateTableError(fmt::format("{}: the file cannot be opened", file.string()));
    // A parse error is rethrown as TemplateTableError, so callers have one type to catch for a bad
    // file.
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& error) {
        throw TemplateTableError(fmt::format("{}: {}", file.string(), error.what()));
    }
}

// Turns one list of the file into entries, in file order. The key must be present even when there
// is nothing to offer; an empty list is accepted and gives no entries.
template <typename View>
std::vector<TemplateResData<View>> ReadList(const std::filesystem::path& file, const Json& root,
                                            const char* key,
                                            const std::map<std::string, engine::Prefab<View>>& builders) {
    const auto list = root.find(key);
    if (list == root.end())
        Fail(file, key, "missing");
    if (!list->is_array())
        Fail(file, key, "must be a list");
    std::vector<TemplateResData<View>> entries;
    // Made afresh for each list, so the same name may stand in two different lists.
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = fmt::format("{}[{}]", key, i);
        const Json& entry = (*list)[i];
        // Exactly one key, and that one FileName, rules out extra keys. It also has to come before
        // the indexing below, because reading an absent key of a const JSON object is undefined.
        if (!entry.is_object() || entry.size() != 1 || !entry.contains("FileName"))
            Fail(file, where, "expected an object with only \"FileName\"");
        if (!entry["FileName"].is_string())
            Fail(file, where, "\"FileName\" must be a string");
        const std::string name = entry["FileName"].get<std::string>();
        if (!names.insert(name).second)
            Fail(file, where, fmt::format("\"{}\" is already in the list", name));
        const auto builder = builders.find(name);
        if (builder == builders.end())
            Fail(file, where, fmt::format("no template is built under the name \"{}\"", name));
        // The builder is copied into a new shared asset, so loading the same file twice gives
        // entries that do not compare equal by identity.
        entries.push_back({name, std::make_shared<const engine::Prefab<View>>(builder->second)});
    }
    return entries;
}

template <typename View, typename Map>
void Fill(Map& map, const std::vector<TemplateResData<View>>& entries) {
    // Clearing first lets Init run again after the lists change, with no names left over from
    // before.
    map.clear();
    for (const auto& entry : entries)
        map.emplace(entry.FileName, entry.ModeAsset);
}

// Before Init the maps are empty, so every name gives null.
template <typename Map>
typename Map::mapped_type Find(const Map& map, const std::string& fileName) {
    const auto found = map.find(fileName);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

AlbumDataResConfig AlbumDataResConfig::Load(const std::filesystem::path& file,
                                            const AlbumTemplateBuilders& builders) {
    const Json root = ReadJson(file);
    // Checked before the key loop, since items() also walks arrays and would report their indices
    // as unknown keys.
    if (!root.is_object())
        throw TemplateTableError(fmt::format("{}: expected an object", file.string()));
    for (const auto& [key, value] : root.items()) {
        if (key != "Config" && key != "CharaIconConfig" && key != "TimeWidConfig")
            Fail(file, key, "unknown key");
    }
    AlbumDataResConfig table;
    table.Config = ReadList(file, root, "Config", builders.Albums);
    table.CharaIconConfig = ReadList(file, root, "CharaIconConfig", builders.CharaIcons);
    table.TimeWidConfig = ReadList(file, root, "TimeWidConfig", builders.TimeWidgets);
    return table;
}

void AlbumDataResConfig::Init() {
    Fill(modeMap_, Config);
    Fill(charaIconMap_, CharaIconConfig);
    Fill(timeMap_, TimeWidConfig);
}

std::shared_ptr<const engine::Prefab<UI_AlbumMode>> AlbumDataResConfig::GetModeAsset(
    const std::string& fileName) const {
    return Find(modeMap_, fileName);
}

std::shared_ptr<const engine::Prefab<UI_TimeWidget>> AlbumDataResConfig::GetTimeAsset(
    const std::string& fileName) const {
    return Find(timeMap_, fileName);
}

std::shared_ptr<const engine::Prefab<UI_CharaIcon>> AlbumDataResConfig::GetCharaIconAsset(
    const std::string& fileName) const {
    return Find(charaIconMap_, fileName);
}

}  // namespace app
