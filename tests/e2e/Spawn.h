#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app::e2e {

// Starts argv (looked up in PATH) with stdin from /dev/null and stdout, stderr into files;
// throws std::system_error when it cannot be started.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err);
// A waitpid status as a shell would report it: the exit code, or 128 + the signal.
int ExitCodeOf(int status);
std::string ReadWhole(const std::filesystem::path& path);

}  // namespace app::e2e
