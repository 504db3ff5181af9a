#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/settings/AppSettings.h"

namespace CLI {
class App;
}

namespace app {

// What the command line asked for; unset values come from the settings file.
struct DeviceOptions {
    std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/tobrin-device
    bool headless = false;
    std::optional<NetworkProfile> link;  // unset: loopback when headless, else the settings' profile
    std::optional<int> listenPort;   // the device's UDP port (the phone's server port)
    std::optional<int> clientPort;   // where AcceptConnect goes (the phone's listen port)
    std::optional<int> uploadPort;
    std::optional<std::string> announce;  // the address in AcceptConnect; empty: the host's own
    std::filesystem::path executable;
    // The content folder (settings, the character); found beside the executable by main.
    std::filesystem::path assetsFolder;
};

// The options after the settings have filled what the command line left open.
struct DeviceLinkSettings {
    // Loopback keeps the upload service on 127.0.0.1, so nothing of a local run reaches the LAN.
    NetworkProfile link = NetworkProfile::Loopback;
    int listenPort = 0;
    int clientPort = 0;
    int uploadPort = 0;
    // Empty: NetUtility picks the host's own address.
    std::string announce;
    // Where the upload service listens.
    std::string uploadHost;
};

// Adds the device's flags to cli, writing into options.
void AddDeviceFlags(CLI::App& cli, DeviceOptions& options);

DeviceLinkSettings ResolveLink(const DeviceOptions& options, const AppSettings& settings);

// $XDG_DATA_HOME/tobrin-device, else ~/.local/share/tobrin-device; nullopt without either.
std::optional<std::filesystem::path> DefaultDeviceDataDir();

}  // namespace app
