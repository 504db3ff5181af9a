/*
 * Reads the default character profile from JSON into the record type the character's own profile
 * uses. ReadProfile throws on the first problem, and Load turns that into a log line and an empty
 * profile, so callers get a usable list either way.
 */
#include "app/character/CharaArchiveConfig.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace app {

namespace {

using Json = nlohmann::json;

// DataGroup is created even with no lines, so readers of the profile need no null check on it.
std::shared_ptr<CharaArchiveData> EmptyProfile() {
    auto data = std::make_shared<CharaArchiveData>();
    data->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<CharaArchiveItem>>>();
    return data;
}

// The reference points into line and is good only while the parsed document lives.
const std::string& TextMember(const Json& line, const char* key) {
    const auto found = line.find(key);
    if (found == line.end() || !found->is_string())
        throw std::runtime_error(std::string("every line needs the text \"") + key + "\"");
    return found->get_ref<const std::string&>();
}

std::shared_ptr<CharaArchiveData> ReadProfile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("the file cannot be opened");
    const Json root = Json::parse(in);
    const auto lines = root.find("DataGroup");
    // The type test on lines comes last because the iterator may be dereferenced only once it is
    // known not to be the end.
    if (!root.is_object() || lines == root.end() || !lines->is_array())
        throw std::runtime_error("expected an object with the array \"DataGroup\"");
    auto data = EmptyProfile();
    for (const Json& line : *lines) {
        if (!line.is_object()) throw std::runtime_error("every line must be an object");
        auto item = std::make_shared<CharaArchiveItem>();
        item->TitleName = TextMember(line, "TitleName");
        item->Content = TextMember(line, "Content");
        data->DataGroup->Add(std::move(item));
    }
    return data;
}

}  // namespace

CharaArchiveConfig CharaArchiveConfig::Load(const std::filesystem::path& file) {
    CharaArchiveConfig config;
    try {
        config.ArchiveData = ReadProfile(file);
    } catch (const std::exception& error) {
        // Parse errors derive from std::exception and land here too. One bad line discards the
        // whole profile, including the good lines before it.
        engine::Log::Error("Default character profile {}: {}", file.string(), error.what());
        config.ArchiveData = EmptyProfile();
    }
    return config;
}

}  // namespace app
