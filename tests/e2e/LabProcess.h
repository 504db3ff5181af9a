#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::e2e {

// A program the tests started, its output in files; stopped when it goes out of scope.
class LabProcess {
public:
    // Runs argv with stdout and stderr in scratch/<tag>.out and .err, under timeout(1) so it ends
    // after lifetimeSeconds even when the test process died before stopping it.
    static LabProcess Start(std::vector<std::string> argv, const std::filesystem::path& scratch, const std::string& tag,
                            int lifetimeSeconds = 150);

    LabProcess(pid_t pid, std::filesystem::path out, std::filesystem::path err);
    LabProcess(LabProcess&& other) noexcept;
    LabProcess& operator=(LabProcess&&) = delete;
    LabProcess(const LabProcess&) = delete;
    ~LabProcess();

    // Its exit code once it has ended within seconds (128 + signal when killed); nullopt when
    // it still runs then.
    std::optional<int> WaitExit(double seconds);
    // SIGTERM, then SIGKILL when it has not ended within seconds; returns the exit code.
    int Stop(double seconds = 5);
    // Waits up to seconds for a stdout line containing text.
    bool WaitForLine(const std::string& text, double seconds) const;
    std::string Out() const;
    std::string Err() const;
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::filesystem::path out_;
    std::filesystem::path err_;
};

}  // namespace app::e2e
