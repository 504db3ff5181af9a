#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

namespace app {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::filesystem::path script;
    std::optional<date::local_seconds> now;
    std::string timeZone;  // empty: the machine's zone
    std::filesystem::path dataDir;
    std::filesystem::path configDir;
    // The pictures folder of the gallery; empty: the setting, else the XDG Pictures folder.
    std::filesystem::path galleryDir;
    std::optional<long> frames;
    std::filesystem::path screenshot;
    bool realtime = false;
    // Diagnostics over the app.
    bool showFps = false;
    bool showTestWindow = false;
    // The program's own path: its assets are looked for beside it.
    std::filesystem::path executable;
};

// "YYYY-MM-DDTHH:MM:SS" as a local time; nullopt when malformed.
std::optional<date::local_seconds> ParseLocalTime(std::string_view text);

// $<variable>/tobrin when it is an absolute path, else $HOME/<fallback>/tobrin;
// nullopt when neither is set.
std::optional<std::filesystem::path> DefaultAppDir(const char* variable, const char* fallback);

}  // namespace app
