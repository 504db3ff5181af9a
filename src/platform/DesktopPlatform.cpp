/*
 * Starts the link opener as a child process, and moves clipboard text either through SDL or
 * through a buffer in the process. OpenUrl checks the link, spawns the opener and leaves a
 * detached thread to collect its exit. The clipboard flag is read on each call, and changing it
 * carries no text over.
 */
#include "platform/DesktopPlatform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <SDL_clipboard.h>
#include <SDL_error.h>
#include <SDL_stdinc.h>

#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

DesktopPlatform::DesktopPlatform(std::string opener) : opener_(std::move(opener)) {}

bool DesktopPlatform::IsOpenableUrl(const std::string& url) {
    if (url.empty() || url.front() == '-') return false;
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and fall below
    // 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::optional<pid_t> DesktopPlatform::Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        engine::Log::Error("Cannot start {}: {}", program, std::strerror(error));
        return std::nullopt;
    }
    return pid;
}

void DesktopPlatform::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Refused to open a link that is not a plain URL: '{}'", url);
        return;
    }
    const std::optional<pid_t> pid = Spawn(opener_, {url});
    if (!pid) return;
    // The browser may outlive the opener; reap the opener off the main thread.
    std::thread([child = *pid] {
        int status = 0;
        // Until it is waited for, an exited child stays in the process table as a zombie.
        waitpid(child, &status, 0);
    }).detach();
}

std::string DesktopPlatform::GetClipboard() {
    if (!useSystemClipboard_) return clipboard_;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void DesktopPlatform::SetClipboard(const std::string& text) {
    if (!useSystemClipboard_) {
        clipboard_ = text;
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) engine::Log::Warning("Clipboard not set: {}", SDL_GetError());
}

}  // namespace platform
