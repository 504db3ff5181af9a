#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// What a key holds: the store keeps integers and strings only.
using PreferenceValue = std::variant<std::int32_t, std::string>;

// The phone's small key-value store, kept between runs. Every write is kept at once;
// nobody asks the store to flush. A key read as the type it does not hold reads as absent.
class Preferences {
public:
    virtual ~Preferences() = default;

    // Whether key holds anything, whatever its type.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<std::int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Removing a key that is not there changes nothing.
    virtual void DeleteKey(const std::string& key) = 0;
};

}  // namespace platform
