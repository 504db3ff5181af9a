#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class Clock;

// A record file that exists but cannot be read back: kept for support to look at, and out of the
// way so that the next save starts a fresh file instead of failing on it again.
class DamagedFile {
public:
    // Renames path to "<path>.corrupt-<UTC time>", numbered when an earlier move took that name,
    // and logs "Damaged <what> moved to <new path>.Reason:<reason>". When the rename fails the
    // file stays where it is (logged) and none is returned.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                          const Clock& clock, std::string_view what,
                                                          std::string_view reason);

private:
    static std::filesystem::path AsidePath(const std::filesystem::path& path, const Clock& clock);
};

}  // namespace engine
