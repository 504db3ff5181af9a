#pragma once

#include <filesystem>

namespace engine {
class Clock;
class PlatformHooks;
}  // namespace engine

namespace platform {
class AdsSdk;
class DeviceUtils;
class Gallery;
class Preferences;
}  // namespace platform

namespace app {

class AppSettings;

// The platform pieces the scene runs on, handed in by whoever starts it: the app on the
// desktop, or a scene test with fakes. Nothing here is owned.
struct AppServices {
    // Browser and clipboard; null keeps whatever engine::Application already has.
    engine::PlatformHooks* platform = nullptr;
    // The preference store of the user's name and flags; required.
    platform::Preferences* preferences = nullptr;
    // The battery of the status bar's gauge; required.
    platform::DeviceUtils* deviceUtils = nullptr;
    // The wall clock of the app's minute clock; null takes the engine's.
    const engine::Clock* clock = nullptr;
    // The advertising SDK of the splash ad; null leaves the app without ads.
    platform::AdsSdk* adsSdk = nullptr;
    // The gallery of photo imports; null leaves the app without one.
    platform::Gallery* gallery = nullptr;

    // The app's content folder (tables, the character); empty takes the source tree's.
    std::filesystem::path assetsFolder;

    // The values shipped in settings.json (the shell's two web links among them); null
    // leaves the links empty.
    const AppSettings* settings = nullptr;

    // Diagnostics, off unless asked for on the command line.
    bool showFps = false;
    bool showTestWindow = false;
};

}  // namespace app
