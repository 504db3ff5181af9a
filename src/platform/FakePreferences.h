/*
 * Keeps preferences in a map that a test can fill or inspect directly, next to a log of changes.
 * Setters and deletes touch both, while reads look only at the map. Seeding the map directly
 * therefore adds nothing to the log.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Preferences.h"

namespace platform {

// An in-memory store for tests: values can be seeded directly, and every write
// (a delete included) is recorded in order.
class FakePreferences : public Preferences {
public:
    struct Write {
        std::string key;
        std::optional<PreferenceValue> value;  // nullopt: the key was deleted
        bool operator==(const Write&) const = default;
    };

    std::map<std::string, PreferenceValue> values;
    std::vector<Write> writes;

    bool HasKey(const std::string& key) const override { return values.contains(key); }
    std::optional<std::int32_t> GetInt(const std::string& key) const override {
        return Read<std::int32_t>(key);
    }
    std::optional<std::string> GetString(const std::string& key) const override {
        return Read<std::string>(key);
    }
    void SetInt(const std::string& key, std::int32_t value) override { Store(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Store(key, value); }
    void DeleteKey(const std::string& key) override {
        values.erase(key);
        // Logged even when the key was not there to erase.
        writes.push_back({key, std::nullopt});
    }

private:
    // Looks the key up once and answers nullopt both for a missing key and for a value of another
    // type, so GetInt on a stored string finds nothing while HasKey still says true.
    template <typename T>
    std::optional<T> Read(const std::string& key) const {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&found->second)) return *value;
        return std::nullopt;
    }

    void Store(const std::string& key, PreferenceValue value) {
        // The map takes a copy first, because the log entry then moves the value away.
        values[key] = value;
        writes.push_back({key, std::move(value)});
    }
};

}  // namespace platform
