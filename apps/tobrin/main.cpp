/*
 * Reads the command line into AppOptions, fills in what was left open and starts the headless or
 * the window run. Zone, start time and both folders are settled first, so either run finds them
 * set. A bad start time or zone ends with code 2; a folder, start-up or settings failure ends with
 * 1.
 */
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <date/tz.h>

#include "AppOptions.h"
#include "HeadlessRun.h"
#include "WindowRun.h"
#include "app/settings/AppSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/media/StartupError.h"

namespace {

// dir is both input and result: a folder given on the command line is kept, an empty one is
// replaced by the default. On false the message has already been printed, so the caller only has
// to exit.
bool PrepareDir(std::filesystem::path& dir, const char* variable, const char* fallback, const char* what) {
    if (dir.empty()) {
        const auto defaultDir = app::DefaultAppDir(variable, fallback);
        if (!defaultDir) {
            std::cerr << "tobrin: cannot place the " << what << " folder: set " << variable << " or HOME\n";
            return false;
        }
        dir = *defaultDir;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A folder that already exists is no error for create_directories. The second test runs only
    // when no error was reported and makes sure that the path really is a folder.
    if (error || !std::filesystem::is_directory(dir)) {
        std::cerr << "tobrin: cannot create the " << what << " folder " << dir.string() << ": "
                  << (error ? error.message() : "not a folder") << '\n';
        return false;
    }
    return true;
}

// Apart from the profile names, the values go straight into optional fields. A flag that is not
// given leaves its field unset, which later means that the setting from the settings file stands.
void AddLinkOptions(CLI::App& cli, app::LinkOptions& link) {
    // The transformer replaces the typed name by its enum value and refuses other names; "LAN"
    // works as well, since case is ignored.
    static const std::map<std::string, app::NetworkProfile> Profiles{{"lan", app::NetworkProfile::Lan},
                                                                     {"loopback", app::NetworkProfile::Loopback}};
    cli.add_option("--link", link.profile, "Device link profile: lan or loopback (headless: loopback, any free listen port)")
        ->type_name("PROFILE")
        ->transform(CLI::CheckedTransformer(Profiles, CLI::ignore_case));
    cli.add_option("--server-port", link.serverPort, "The device's UDP port")->type_name("PORT")->check(CLI::Range(1, 65535));
    // Two flags write to the same field. The exclusion declared on the second makes giving both an
    // error instead of letting one silently win.
    auto* listen = cli.add_option("--listen-port", link.listenPort, "The phone's UDP port, where the device answers")
                       ->type_name("PORT")
                       ->check(CLI::Range(1, 65535));
    // The device's --client-port names the same port from its side.
    cli.add_option("--client-port", link.listenPort, "Same as --listen-port")
        ->type_name("PORT")
        ->check(CLI::Range(1, 65535))
        ->excludes(listen);
    cli.add_option("--upload-port", link.uploadPort, "The device's upload service port")
        ->type_name("PORT")
        ->check(CLI::Range(1, 65535));
    cli.add_option("--broadcast", link.broadcast, "Where the connect message is broadcast")
        ->type_name("IPV4")
        ->check(CLI::ValidIPV4);
    // The address check alone would refuse an empty text, so it is allowed explicitly. Given as
    // empty, the field is set but empty, which clears the configured address; left out, it stays
    // unset and keeps it.
    cli.add_option("--announce", link.announce, "The address announced to the device (empty: the host's own)")
        ->type_name("IPV4")
        ->check(CLI::ValidIPV4 | CLI::IsMember({""}));
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    std::string now;
    // A plain number for the parser to fill; whether the flag was given is asked of the option
    // afterwards. That keeps --frames 0 apart from no --frames at all, which leaves options.frames
    // unset.
    long frames = 0;
    CLI::App cli{"Tobrin companion app"};
    cli.name("tobrin");
    auto* headless = cli.add_flag("--headless", options.headless, "Run without a window (offscreen renderer)");
    cli.add_option("--script", options.script, "Run the commands of FILE, then quit (headless)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile)
        ->needs(headless);
    // Taken as text because the format is checked only after parsing, by ParseLocalTime.
    cli.add_option("--now", now, "Start the wall clock at this local time (headless)")
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->needs(headless);
    cli.add_option("--tz", options.timeZone, "Time zone of the wall clock (IANA name)")->type_name("ZONE");
    cli.add_option("--data", options.dataDir, "Persistent data folder")->type_name("DIR");
    cli.add_option("--config", options.configDir, "Preferences folder")->type_name("DIR");
    cli.add_option("--gallery", options.galleryDir, "Pictures folder the photo picker lists")->type_name("DIR");
    auto* framesOption = cli.add_option("--frames", frames, "Run N frames, then quit (headless)")
                             ->type_name("N")
                             ->check(CLI::NonNegativeNumber)
                             ->needs(headless);
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as PNG to FILE (headless)")
        ->type_name("FILE")
        ->needs(headless);
    cli.add_flag("--realtime", options.realtime, "Pace headless frames at 30 per second of wall time")
        ->needs(headless);
    cli.add_flag("--fps", options.showFps, "Show the frame-rate readout");
    cli.add_flag("--test-window", options.showTestWindow, "Show the test window (screen size, clock, accelerometer)");
    AddLinkOptions(cli, options.link);
    // The macro returns from main on a parse error or a help request, so the code below sees only
    // a command line that passed the checks above.
    CLI11_PARSE(cli, argc, argv);
    options.executable = argv[0];
    if (framesOption->count() > 0) options.frames = frames;

    if (!now.empty()) {
        options.now = app::ParseLocalTime(now);
        if (!options.now) {
            std::cerr << "tobrin: --now must read YYYY-MM-DDTHH:MM:SS, got '" << now << "'\n";
            return 2;
        }
    }
    try {
        // Building the clock doubles as the test of the zone name: an unknown name throws, and the
        // handler below reports it.
        const engine::SystemClock machine = options.timeZone.empty() ? engine::SystemClock()
                                                                     : engine::SystemClock(options.timeZone);
        // Replaces "the machine's zone" by its actual name, so the runs get an explicit zone.
        if (options.timeZone.empty()) options.timeZone = std::string(machine.TimeZone()->name());
        // From here on options.now holds a value, which is what lets the headless call below
        // dereference it.
        if (!options.now) options.now = machine.LocalNow();
    } catch (const std::exception&) {
        std::cerr << "tobrin: unknown time zone '" << options.timeZone << "'\n";
        return 2;
    }

    if (!PrepareDir(options.dataDir, "XDG_DATA_HOME", ".local/share", "data")) return 1;
    if (!PrepareDir(options.configDir, "XDG_CONFIG_HOME", ".config", "preferences")) return 1;
    // Set before either run starts, so the path is in place when the scene is built.
    engine::Application::SetPersistentDataPath(options.dataDir.string());

    try {
        return options.headless ? app::RunHeadless(options, *options.now) : app::RunWindow(options);
    } catch (const engine::StartupError& failure) {
        std::cerr << "tobrin: " << failure.what() << '\n';
        return 1;
    } catch (const app::SettingsError& failure) {
        std::cerr << "tobrin: " << failure.what() << '\n';
        return 1;
    }
}
