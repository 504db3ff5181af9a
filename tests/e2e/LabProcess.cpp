/*
 * Runs a program under the timeout command, with its output going to two files, and watches it by
 * polling. Start spawns it, WaitForLine rereads the output until a text appears, and WaitExit
 * collects the exit status, which is then kept because a process can be reaped only once. Stop
 * builds on WaitExit, and the destructor calls Stop for a program not yet known to have ended.
 */
#include "LabProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Spawn.h"

namespace app::e2e {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

LabProcess LabProcess::Start(std::vector<std::string> argv, const std::filesystem::path& scratch,
                             const std::string& tag, int lifetimeSeconds) {
    // timeout passes the program's own exit code on, and its SIGTERM to the program.
    std::vector<std::string> command{"timeout", "--preserve-status", "-k", "5", std::to_string(lifetimeSeconds)};
    command.insert(command.end(), argv.begin(), argv.end());
    const auto out = scratch / (tag + ".out");
    const auto err = scratch / (tag + ".err");
    return LabProcess(Spawn(command, out, err), out, err);
}

LabProcess::LabProcess(pid_t pid, std::filesystem::path out, std::filesystem::path err)
    : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}

LabProcess::LabProcess(LabProcess&& other) noexcept
    : pid_(other.pid_), exitCode_(other.exitCode_), out_(std::move(other.out_)), err_(std::move(other.err_)) {
    // Leaves the source without a process, so its destructor does not stop the one just handed
    // over.
    other.pid_ = -1;
}

LabProcess::~LabProcess() {
    if (pid_ > 0 && !exitCode_) Stop(2);
}

std::optional<int> LabProcess::WaitExit(double seconds) {
    if (exitCode_ || pid_ <= 0) return exitCode_;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // Polls at least once, even when seconds is 0.
    do {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitCode_ = ExitCodeOf(status);
            return exitCode_;
        }
        // An interrupted call is tried again; after another error, such as no such child, waiting
        // longer would not help.
        if (done < 0 && errno != EINTR) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

int LabProcess::Stop(double seconds) {
    // Also keeps −1 away from kill, which would take it as every process it may signal.
    if (exitCode_ || pid_ <= 0) return exitCode_.value_or(-1);
    ::kill(pid_, SIGTERM);
    if (const auto code = WaitExit(seconds)) return *code;
    ::kill(pid_, SIGKILL);
    return WaitExit(5).value_or(-1);
}

bool LabProcess::WaitForLine(const std::string& text, double seconds) const {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        // Searches the output from its beginning, so text printed before this call counts too.
        if (Out().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    // A last look for text that arrived during the final sleep.
    return Out().find(text) != std::string::npos;
}

std::string LabProcess::Out() const { return ReadWhole(out_); }
std::string LabProcess::Err() const { return ReadWhole(err_); }

}  // namespace app::e2e
