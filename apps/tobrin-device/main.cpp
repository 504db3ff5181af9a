/*
 * Parses the command line, settles the assets and data folders, loads the settings and runs the
 * device, whose result becomes the exit code. The assets folder has to be found first because the
 * settings file lies in it. Failures handled here print a line to stderr and return 1.
 */
#include <filesystem>
#include <iostream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "DeviceOptions.h"
#include "DeviceRun.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AssetsFolder.h"
#include "engine/core/Application.h"
#include "engine/media/StartupError.h"

int main(int argc, char** argv) {
    app::DeviceOptions options;
    CLI::App cli{"Tobrin device: answers the phone's discovery, takes its reminders and uploads"};
    cli.name("tobrin-device");
    app::AddDeviceFlags(cli, options);
    // The macro returns from main by itself on --help or a bad flag, so past this point the
    // options are filled.
    CLI11_PARSE(cli, argc, argv);
    options.executable = argv[0];

    const auto assets = app::AssetsFolder::Find(options.executable);
    if (!assets) {
        std::cerr << "tobrin-device: no assets folder with " << app::AppSettings::FileName << '\n';
        return 1;
    }
    if (options.dataDir.empty()) {
        const auto dataDir = app::DefaultDeviceDataDir();
        if (!dataDir) {
            std::cerr << "tobrin-device: cannot place the data folder: set XDG_DATA_HOME or HOME\n";
            return 1;
        }
        options.dataDir = *dataDir;
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    // The second test also turns down a path that exists but is not a folder.
    if (error || !std::filesystem::is_directory(options.dataDir)) {
        std::cerr << "tobrin-device: cannot create the data folder " << options.dataDir.string() << '\n';
        return 1;
    }
    // Points the engine at the folder that uploads are stored in, before anything of the engine is
    // built.
    engine::Application::SetPersistentDataPath(options.dataDir.string());
    options.assetsFolder = *assets;

    // Covers both the loading of the settings and the whole run, so a start-up failure inside
    // RunDevice ends here too.
    try {
        const auto settings = app::AppSettings::Load(*assets / app::AppSettings::FileName);
        return app::RunDevice(options, app::ResolveLink(options, settings));
    } catch (const app::SettingsError& failure) {
        std::cerr << "tobrin-device: " << failure.what() << '\n';
        return 1;
    } catch (const engine::StartupError& failure) {
        std::cerr << "tobrin-device: " << failure.what() << '\n';
        return 1;
    }
}
