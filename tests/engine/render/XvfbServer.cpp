/*
 * Starts an Xvfb process, learns from it which display number it took and ends it again. The
 * constructor spawns the program with the write end of a pipe as its -displayfd, then blocks in
 * ReadDisplayNumber on the read end and builds the display name from the digits. The pid kept from
 * the spawn is what the destructor signals and waits for.
 */
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace engine {

namespace {

constexpr int StartTimeoutMs = 10000;

// Reads the display number Xvfb writes (digits, then a newline).
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd readable{fd, POLLIN, 0};
    while (::poll(&readable, 1, StartTimeoutMs) > 0) {
        char c = 0;
        // End of file or a read error ends the number just as the newline does, so an Xvfb that
        // exits early gives an empty string.
        if (::read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    return number;
}

} // namespace

XvfbServer::XvfbServer()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("Xvfb: no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto itself clears close-on-exec for the child only.
    posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string displayFd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", displayFd, "-nolisten", "tcp",
                                     "-screen", "0", "1280x1024x24"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    // The parent's write end goes too, or the read would sit out the timeout instead of seeing end
    // of file when Xvfb dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        pid_ = -1;
        throw std::runtime_error("Xvfb could not be started (Debian package xvfb)");
    }
    const std::string number = ReadDisplayNumber(fds[0]);
    ::close(fds[0]);
    // A constructor that throws gets no destructor call, so the child is killed and reaped here.
    if (number.empty()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not report a display");
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace engine
