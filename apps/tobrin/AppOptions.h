#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

#include "app/settings/AppSettings.h"

namespace app {

// The device link as the command line overrides it; unset keeps the setting.
struct LinkOptions {
    // Unset: loopback when headless, else the settings' profile.
    std::optional<NetworkProfile> profile;
    std::optional<int> serverPort;  // the device's UDP port
    std::optional<int> listenPort;  // the phone's UDP port, where the device answers
    std::optional<int> uploadPort;
    std::optional<std::string> broadcast;
    std::optional<std::string> announce;  // empty: the host's own address
};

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
    LinkOptions link;
};


// "YYYY-MM-DDTHH:MM:SS" as a local time; nullopt when malformed.
std::optional<date::local_seconds> ParseLocalTime(std::string_view text);

// $<variable>/tobrin when it is an absolute path, else $HOME/<fallback>/tobrin;
// nullopt when neither is set.
std::optional<std::filesystem::path> DefaultAppDir(const char* variable, const char* fallback);

}  // namespace app
