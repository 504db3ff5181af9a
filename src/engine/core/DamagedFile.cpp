/*
 * Renames a file its caller found damaged to a free name beside it and logs the outcome. MoveAside
 * gets the name from AsidePath, tries the rename without throwing and returns the new path only on
 * success.
 */
#include "engine/core/DamagedFile.h"

#include <chrono>
#include <string>
#include <system_error>

#include <date/date.h>
#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<std::filesystem::path> DamagedFile::MoveAside(const std::filesystem::path& path,
                                                            const Clock& clock, std::string_view what,
                                                            std::string_view reason) {
    const std::filesystem::path aside = AsidePath(path, clock);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        Log::Error(fmt::format("Cannot move the damaged {} {} aside.Reason:{}", what, path.string(),
                                       error.message()));
        return std::nullopt;
    }
    Log::Error(fmt::format("Damaged {} moved to {}.Reason:{}", what, aside.string(), reason));
    return aside;
}

// Named by the time of the move, never over an earlier one.
std::filesystem::path DamagedFile::AsidePath(const std::filesystem::path& path, const Clock& clock) {
    // Whole seconds keep %S from printing a fraction.
    const auto now = std::chrono::floor<std::chrono::seconds>(clock.UtcNow());
    const std::string stem = path.string() + ".corrupt-" + date::format("%Y%m%dT%H%M%SZ", now);
    std::filesystem::path aside = stem;
    std::error_code error;
    // The first name has no number, so a second move in the same second gets -2 and a third -3. If
    // the check itself fails, exists returns false and the current name is used.
    for (int copy = 2; std::filesystem::exists(aside, error); ++copy)
        aside = fmt::format("{}-{}", stem, copy);
    return aside;
}

}  // namespace engine
