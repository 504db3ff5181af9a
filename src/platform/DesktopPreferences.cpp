/*
 * Holds the preferences as one JSON object in memory, filled once by the constructor, and answers
 * reads from it without touching the disk. A setter changes the object first and then has Save
 * write all of it through ReplaceFile. A change whose write failed is therefore still in memory
 * and goes out with the next write that succeeds.
 */
#include "platform/DesktopPreferences.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/DamagedFile.h"
#include "engine/core/Log.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Every change rewrites the whole file; the folder is made on the first one.
void ReplaceFile(const std::filesystem::path& target, std::string_view text) {
    std::error_code made;
    std::filesystem::create_directories(target.parent_path(), made);
    // Reported as FileWriteError so that the catch in Save logs it and the setter returns
    // normally.
    if (made)
        throw engine::FileWriteError(
            fmt::format("cannot create {}: {}", target.parent_path().string(), made.message()));
    engine::AtomicFile::Write(
        target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace

DesktopPreferences::DesktopPreferences(const std::filesystem::path& folder, const engine::Clock& clock)
    : file_(folder / FileName) {
    Load(clock);
}

void DesktopPreferences::Load(const engine::Clock& clock) {
    std::error_code error;
    // With an error code, exists returns false on failure too, so a path that cannot be examined
    // also counts as a first use.
    if (!std::filesystem::exists(file_, error)) return;
    std::ifstream in(file_, std::ios::binary);
    // On Linux a stream can open a directory without failing, so the stream's state alone does not
    // prove there is a file to read.
    if (!std::filesystem::is_regular_file(file_, error) || !in) {
        engine::Log::Error("Preferences file {} cannot be read; starting without preferences",
                           file_.string());
        return;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The false turns off parse exceptions; bad syntax comes back as a discarded value instead.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        engine::DamagedFile::MoveAside(file_, clock, "preferences file", "not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        engine::DamagedFile::MoveAside(file_, clock, "preferences file", "not a JSON object");
        return;
    }
    // Reached only with an object, which the lookups by key rely on. The earlier returns leave the
    // empty object from the member initialiser.
    values_ = std::move(parsed);
}

bool DesktopPreferences::HasKey(const std::string& key) const { return values_.contains(key); }

std::optional<std::int32_t> DesktopPreferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !found->is_number_integer()) return std::nullopt;
    // Unsigned and signed JSON integers alike; a value the store could not have written reads as absent.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        // Compared before narrowing: 4294967295 would otherwise turn into -1, but here it exceeds
        // 2147483647 and reads as absent.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::string> DesktopPreferences::GetString(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void DesktopPreferences::SetInt(const std::string& key, std::int32_t value) {
    values_[key] = value;
    Save();
}

void DesktopPreferences::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}

void DesktopPreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) Save();
}

void DesktopPreferences::Save() const {
    // With dump's default handler such bytes would raise a JSON exception, which the catch below
    // does not cover.
    try {
        // Bytes that are not UTF-8 are written as U+FFFD rather than failing the write.
        ReplaceFile(file_, values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    } catch (const engine::FileWriteError& failure) {
        engine::Log::Error("Preferences not saved: {}", failure.what());
    }
}

}  // namespace platform
