/*
 * Declares the device's command line flags and merges the parsed values with the settings.
 * AddDeviceFlags only binds flags to fields of DeviceOptions, which are filled when the caller
 * parses. ResolveLink then takes an option where one was given and the setting otherwise.
 */
#include "DeviceOptions.h"

#include <map>

#include <CLI/CLI.hpp>

#include "AppOptions.h"

namespace app {

namespace {

const std::map<std::string, NetworkProfile> Profiles{{"lan", NetworkProfile::Lan},
                                                     {"loopback", NetworkProfile::Loopback}};

// The port stays unset unless its flag is given, which ResolveLink relies on. The range leaves out
// 0, so "--listen-port 0" fails while parsing.
void AddPort(CLI::App& cli, const char* name, std::optional<int>& port, const char* what) {
    cli.add_option(name, port, what)->type_name("PORT")->check(CLI::Range(1, 65535));
}

}  // namespace

void AddDeviceFlags(CLI::App& cli, DeviceOptions& options) {
    cli.add_option("--data-dir", options.dataDir, "Data folder of what the phone sends")->type_name("DIR");
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--link", options.link, "Network profile: lan or loopback")
        ->type_name("PROFILE")
        ->transform(CLI::CheckedTransformer(Profiles, CLI::ignore_case));
    AddPort(cli, "--listen-port", options.listenPort, "The device's UDP port (the phone's server port)");
    AddPort(cli, "--client-port", options.clientPort, "The phone's UDP port that answers go to");
    AddPort(cli, "--upload-port", options.uploadPort, "Port of the upload service");
    cli.add_option("--announce", options.announce, "Address sent to the phone (empty: the host's own)")
        ->type_name("IPV4")
        ->check(CLI::ValidIPV4 | CLI::IsMember({""}));
}

DeviceLinkSettings ResolveLink(const DeviceOptions& options, const AppSettings& settings) {
    const AppSettings::NetworkSettings& network = settings.Network;
    DeviceLinkSettings link;
    // Headless overrides the settings' profile but not --link: "--headless --link lan" still gives
    // Lan. The addresses and the upload host below depend on this result, so it is settled first.
    link.link = options.link.value_or(options.headless ? NetworkProfile::Loopback : network.Profile);
    const NetworkAddresses& addresses = link.link == NetworkProfile::Lan ? network.Lan : network.Loopback;
    link.listenPort = options.listenPort.value_or(network.DevicePort);
    link.clientPort = options.clientPort.value_or(network.PhonePort);
    link.uploadPort = options.uploadPort.value_or(network.UploadPort);
    // Falls back twice: from the option to the chosen profile's address, then to an empty string.
    link.announce = options.announce.value_or(addresses.AnnouncedAddress.value_or(""));
    link.uploadHost = link.link == NetworkProfile::Lan ? "0.0.0.0" : "127.0.0.1";
    return link;
}

std::optional<std::filesystem::path> DefaultDeviceDataDir() {
    // Beside the app's folder, so a device and an app on one machine keep their files apart.
    auto appDir = DefaultAppDir("XDG_DATA_HOME", ".local/share");
    if (!appDir) return std::nullopt;
    // The app's folder serves only to find its parent: an app folder /data/x would give
    // /data/tobrin-device.
    return appDir->parent_path() / "tobrin-device";
}

}  // namespace app
