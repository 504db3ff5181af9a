#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace platform {

// Links open in the desktop's browser; the clipboard is the desktop's while a
// window exists, else a buffer inside the process (headless runs).
class DesktopPlatform : public engine::PlatformHooks {
public:
    // opener is looked up on PATH and gets the URL as its only argument.
    explicit DesktopPlatform(std::string opener = "xdg-open");

    // Starts the opener without waiting for it. The URL is one argv entry and
    // never passes through a shell; a URL that would read as an option is refused.
    void OpenUrl(const std::string& url) override;
    std::string GetClipboard() override;
    void SetClipboard(const std::string& text) override;

    // Set once the window (and SDL's video) is up, cleared before it closes.
    void SetUseSystemClipboard(bool use) { useSystemClipboard_ = use; }

    // Starts program (found on PATH) with args; its pid, or nullopt with the
    // failure logged.
    static std::optional<pid_t> Spawn(const std::string& program, const std::vector<std::string>& args);
    static bool IsOpenableUrl(const std::string& url);

private:
    std::string opener_;
    bool useSystemClipboard_ = false;
    std::string clipboard_;
};

}  // namespace platform
