/*
 * Loads the character's texture, voice and placement tables, refusing a badly shaped file with an
 * error that names the place. TableFile parses the file on construction and offers checked readers
 * that all report through Fail. The two list tables go through ForEachEntry, which checks each
 * entry before a callback builds it, while the placement table reads a fixed set of presets. A
 * failed check throws, so no partly read table is returned.
 */
#include "app/character/CharacterTableLoader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/media/AudioClip.h"
#include "engine/media/ImageLoader.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Reads one table file; every error names the file and the place in it.
class TableFile {
public:
    // A TableFile that finishes construction holds parsed JSON. file_ is set before the body runs
    // because Fail builds its message from it.
    explicit TableFile(const std::filesystem::path& file) : file_(file) {
        std::ifstream in(file);
        if (!in)
            Fail("", "the file cannot be opened");
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& error) {
            // Fail throws out of the handler, so callers see a TableLoadError in place of the JSON
            // library's own exception.
            Fail("", error.what());
        }
    }

    const Json& Root() const { return root_; }
    // For the table "character/voice.json" the name "voice/tap_01.wav" becomes
    // "character/voice/tap_01.wav".
    std::filesystem::path Resolve(const std::string& relative) const { return file_.parent_path() / relative; }

    // An empty where means the fault concerns the whole file and leaves out the middle part;
    // otherwise a message reads like: voice.json: Cfg[2]: missing "Clip". Being noreturn, it lets
    // the checks below go on without an else.
    [[noreturn]] void Fail(std::string_view where, std::string_view what) const {
        if (where.empty())
            throw TableLoadError(fmt::format("{}: {}", file_.string(), what));
        throw TableLoadError(fmt::format("{}: {}: {}", file_.string(), where, what));
    }

    // Checks the names of the keys only. An absent key is found later by Member, a wrong type by
    // the typed readers.
    void ExpectObject(const Json& value, std::string_view where, std::initializer_list<std::string_view> keys) const {
        if (!value.is_object())
            Fail(where, "expected an object");
        for (const auto& [key, member] : value.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                Fail(where, fmt::format("unknown key \"{}\"", key));
        }
    }

    // Call ExpectObject on the value first: find returns end on a non-object too, which would be
    // reported as a missing key. The reference stays valid as long as the parsed document.
    const Json& Member(const Json& object, std::string_view where, const char* key) const {
        const auto found = object.find(key);
        if (found == object.end())
            Fail(where, fmt::format("missing \"{}\"", key));
        return *found;
    }

    std::string String(const Json& object, std::string_view where, const char* key) const {
        const Json& value = Member(object, where, key);
        if (!value.is_string())
            Fail(where, fmt::format("\"{}\" must be a string", key));
        return value.get<std::string>();
    }
    // Only an absent key gives the default; one that is present with another type, null included,
    // still fails.
    std::string OptionalString(const Json& object, std::string_view where, const char* key) const {
        return object.contains(key) ? String(object, where, key) : std::string();
    }

    float Number(const Json& object, std::string_view where, const char* key) const {
        const Json& value = Member(object, where, key);
        if (!value.is_number())
            Fail(where, fmt::format("\"{}\" must be a number", key));
        return value.get<float>();
    }
    float OptionalNumber(const Json& object, std::string_view where, const char* key) const {
        return object.contains(key) ? Number(object, where, key) : 0.0f;
    }

    // The size test runs before the elements are read, so the three index accesses below are in
    // range.
    engine::Vector3 Vector(const Json& object, std::string_view where, const char* key) const {
        const Json& value = Member(object, where, key);
        if (!value.is_array() || value.size() != 3 ||
            !std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_number(); }))
            Fail(where, fmt::format("\"{}\" must be three numbers", key));
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    }

    // The entries of a {"Cfg": [...]} table, each checked to be an object of the keys given
    // with a FileName not seen before.
    template <typename ReadEntry>
    void ForEachEntry(std::initializer_list<std::string_view> keys, ReadEntry readEntry) const {
        // Cfg is the sole key allowed at the top, so a stray one fails before any entry is read.
        ExpectObject(root_, "", {"Cfg"});
        const Json& entries = Member(root_, "", "Cfg");
        if (!entries.is_array())
            Fail("", "\"Cfg\" must be a list");
        std::unordered_set<std::string> names;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Counted from 0, so the first entry is reported as Cfg[0].
            const std::string where = fmt::format("Cfg[{}]", i);
            ExpectObject(entries[i], where, keys);
            const std::string name = String(entries[i], where, "FileName");
            // insert reports false for a name already present. Two equal names must not pass,
            // because a lookup map such as the voice table's keeps one entry per name.
            if (!names.insert(name).second)
                Fail(where, fmt::format("FileName \"{}\" is already in the table", name));
            // The callback runs only after the entry's keys and name have been checked; if it
            // throws, the rest of the table is not read.
            readEntry(entries[i], where);
        }
    }

private:
    std::filesystem::path file_;
    Json root_;
};

// key also serves as the place in error messages, so a bad scale reads: CenterPos: "LocalScale"
// must be a number.
Live2dPosStateData ReadPreset(const TableFile& table, const char* key) {
    const Json& value = table.Member(table.Root(), "", key);
    table.ExpectObject(value, key, {"LocalPos", "LocalScale"});
    Live2dPosStateData preset;
    preset.LocalPos = table.Vector(value, key, "LocalPos");
    preset.LocalScale = table.Number(value, key, "LocalScale");
    return preset;
}

// Entries keep their file order, which is what the random draws of the voice table index into. The
// lambda may capture by reference because ForEachEntry finishes with it before returning.
std::vector<std::shared_ptr<AudioData>> ReadAudioLines(const std::filesystem::path& file) {
    const TableFile table(file);
    std::vector<std::shared_ptr<AudioData>> lines;
    table.ForEachEntry({"FileName", "Clip", "AnimStateName", "Content", "Duration"},
                       [&](const Json& value, const std::string& where) {
                           auto entry = std::make_shared<AudioData>();
                           entry->FileName = table.String(value, where, "FileName");
                           // The clip's name is required, unlike the motion, text and duration,
                           // which fall back to empty or 0.
                           entry->Clip = engine::AudioClip::FromFile(table.Resolve(table.String(value, where, "Clip")));
                           entry->AnimStateName = table.OptionalString(value, where, "AnimStateName");
                           entry->Content = table.OptionalString(value, where, "Content");
                           entry->Duration = table.OptionalNumber(value, where, "Duration");
                           lines.push_back(entry);
                       });
    return lines;
}

}  // namespace

// Both keys are required, and Tex is resolved against the table's folder before the image loader
// gets it.
Live2dTextureResConfig CharacterTableLoader::LoadTextureResConfig(const std::filesystem::path& file) {
    const TableFile table(file);
    Live2dTextureResConfig config;
    table.ForEachEntry({"FileName", "Tex"}, [&](const Json& value, const std::string& where) {
        auto entry = std::make_shared<TextureResConfig>();
        entry->FileName = table.String(value, where, "FileName");
        entry->Tex = engine::ImageLoader::FromFile(table.Resolve(table.String(value, where, "Tex")));
        config.Cfg.push_back(entry);
    });
    return config;
}

// Uses the table's default random source. The lookup map stays empty until the owner calls Init.
Live2dAudioConfig CharacterTableLoader::LoadAudioConfig(const std::filesystem::path& file) {
    Live2dAudioConfig config;
    config.Cfg = ReadAudioLines(file);
    return config;
}

// The random source is handed over before the file is opened, so an empty one throws
// std::invalid_argument without any reading.
Live2dAudioConfig CharacterTableLoader::LoadAudioConfig(const std::filesystem::path& file,
                                                        Live2dAudioConfig::RandomIndex random) {
    Live2dAudioConfig config(std::move(random));
    config.Cfg = ReadAudioLines(file);
    return config;
}

// ExpectObject refuses names outside this list and ReadPreset fails on an absent one, so a file
// that loads has every preset exactly as listed. A new preset needs both its key here and its read
// below.
Live2dPosStateConfig CharacterTableLoader::LoadPosStateConfig(const std::filesystem::path& file) {
    const TableFile table(file);
    table.ExpectObject(table.Root(), "",
                       {"CenterPos", "CornerPos", "SWFacePos", "SWUpBodyPos", "SWBottomBodyPos", "SWGlobalPos", "HidePos"});
    Live2dPosStateConfig config;
    config.CenterPos = ReadPreset(table, "CenterPos");
    config.CornerPos = ReadPreset(table, "CornerPos");
    config.SWFacePos = ReadPreset(table, "SWFacePos");
    config.SWUpBodyPos = ReadPreset(table, "SWUpBodyPos");
    config.SWBottomBodyPos = ReadPreset(table, "SWBottomBodyPos");
    config.SWGlobalPos = ReadPreset(table, "SWGlobalPos");
    config.HidePos = ReadPreset(table, "HidePos");
    return config;
}

}  // namespace app
