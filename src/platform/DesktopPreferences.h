#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Preferences.h"

namespace engine {
class Clock;
}

namespace platform {

// The preference store as one JSON object in folder/preferences.json, replaced as a
// whole on every write so a crash leaves the old or the new file, never half of one.
// Entries of other JSON types are kept as they are and read as absent.
class DesktopPreferences : public Preferences {
public:
    static constexpr const char* FileName = "preferences.json";

    // Reads the file. None yet is a first use. One that is not a JSON object is moved
    // aside as preferences.json.corrupt-<UTC time of clock>, logged, and the store starts
    // empty. The folder is made on the first write.
    DesktopPreferences(const std::filesystem::path& folder, const engine::Clock& clock);

    bool HasKey(const std::string& key) const override;
    std::optional<std::int32_t> GetInt(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    // A write that cannot reach the disk is logged; the value still holds for this run.
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

    const std::filesystem::path& FilePath() const { return file_; }

private:
    void Load(const engine::Clock& clock);
    void Save() const;

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace platform
