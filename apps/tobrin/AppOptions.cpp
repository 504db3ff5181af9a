#include "AppOptions.h"

#include <cstdlib>
#include <sstream>

namespace app {

std::optional<date::local_seconds> ParseLocalTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    std::istringstream in{std::string(text)};
    date::local_seconds local;
    in >> date::parse("%Y-%m-%dT%H:%M:%S", local);
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // parse accepts 24:00:00 and day 31 of short months only if they round-trip.
    if (date::format("%Y-%m-%dT%H:%M:%S", local) != text) return std::nullopt;
    return local;
}

std::optional<std::filesystem::path> DefaultAppDir(const char* variable, const char* fallback) {
    // Relative XDG paths are to be ignored.
    if (const char* base = std::getenv(variable); base && base[0] == '/') return std::filesystem::path(base) / "tobrin";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0') return std::nullopt;
    return std::filesystem::path(home) / fallback / "tobrin";
}

}  // namespace app
