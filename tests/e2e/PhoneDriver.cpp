// The phone of the end-to-end tests: the app's real scene, headless, with its link on the LAN
// profile (inside the test's own network namespace), driven through the same entry points the
// sync buttons call. Prints one line per event the tests look for:
//   broadcasting                      the scene runs and the link looks for the device
//   mark at frame N                   the --mark file appeared
//   connected after N frames to IP    the device answered
//   tip: TEXT                         a tip's text as it changes
//   sent reminders N bytes
//   done
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/character/Live2dController.h"
#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeData.h"
#include "app/design/AlbumModeGroup.h"
#include "app/design/PhotoData.h"
#include "app/link/FileSender.h"
#include "app/link/SyncManager.h"
#include "app/photos/PhotoManager.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AssetsFolder.h"
#include "app/shell/UIManager.h"
#include "engine/core/Application.h"
#include "platform/FakeDeviceUtils.h"
#include "platform/FakePreferences.h"

namespace app::e2e {
namespace {

// The command line as Drive uses it. An empty path, list or text switches its step off, so a run
// with just the required options connects, steps a few frames and ends.
struct DriverOptions {
    std::filesystem::path dataDir;
    int serverPort = 0;
    int listenPort = 0;
    int uploadPort = 0;
    double timeout = 60;
    std::filesystem::path mark;
    std::filesystem::path hold;
    std::filesystem::path notion;
    std::vector<std::filesystem::path> designPhotos;
    std::filesystem::path charaTexture;
    std::string until;
};

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// endl flushes each line, so a test that follows the output file sees an event when it happens and
// not when the buffer fills.
void Say(const std::string& line) { std::cout << line << std::endl; }

// Frames at the wall-clock pace of the app, so the network has the time it would have.
class PacedScene {
public:
    // Both the frame schedule and the deadline count from this construction, so the time spent
    // building the scene before it is not charged to the timeout.
    PacedScene(SceneTester& tester, double timeout)
        : tester_(tester),
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout))) {}

    // One frame; false once the run's time is up.
    bool Step() {
        tester_.StepFrames(1);
        ++frames_;
        ReportTips();
        // Each frame is due at a fixed offset from the start, not one interval after the last, so
        // sleep errors do not add up. At 30 frames per second the interval is 33,333 microseconds
        // and frame 90 is due after 2.99997 s. After a slow frame the sleeps return at once until
        // the schedule is caught up.
        const auto next = start_ + frames_ * std::chrono::microseconds(1'000'000 / SceneTester::FramesPerSecond);
        std::this_thread::sleep_until(next);
        return std::chrono::steady_clock::now() < deadline_;
    }

    long Frames() const { return frames_; }
    // Looks for text as a substring of all tips reported since the start, so a tip that has
    // already vanished still counts. The empty check is needed because find("") matches at
    // position 0.
    bool SawTip(const std::string& text) const { return !text.empty() && seen_.find(text) != std::string::npos; }

private:
    void ReportTips() {
        for (Watched& tip : tips_) {
            // A hidden tip counts as empty text. Hiding therefore resets last, and the same words
            // shown a second time are reported again, while a tip that stays up is reported once.
            const std::string text = tester_.IsShown(tip.path) ? tester_.ReadText(tip.path) : std::string();
            if (text == tip.last) continue;
            tip.last = text;
            if (text.empty()) continue;
            Say("tip: " + text);
            // The line break keeps a search from matching across the end of one tip and the start
            // of the next.
            seen_ += text + "\n";
        }
    }

    SceneTester& tester_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point deadline_;
    long frames_ = 0;
    struct Watched {
        const char* path;
        std::string last;
    };
    Watched tips_[2] = {{"UITipWindow/ConfirmItem/Content", {}}, {"UITipWindow/ProgressItem/Content", {}}};
    std::string seen_;
};

// Copies the photo into the app's library first and points FileName at the copy, so the design
// does not depend on the source. Sources need different file names: a second one of the same name
// replaces the first copy.
std::shared_ptr<PhotoData> LibraryPhoto(const std::filesystem::path& source) {
    const std::filesystem::path library = PhotoManager::Instance().PhotoLibraryPath();
    std::filesystem::create_directories(library);
    std::filesystem::copy_file(source, library / source.filename(), std::filesystem::copy_options::overwrite_existing);
    auto photo = std::make_shared<PhotoData>();
    photo->FileName = (library / source.filename()).string();
    return photo;
}

// Two photos in the background slot, then one per content slot, made the current design.
void SyncDesign(const std::vector<std::filesystem::path>& photos) {
    // With five photos, background is 2 and the design gets 3 content slots: photos 0 and 1 go to
    // slot -1, photos 2, 3 and 4 to slots 0, 1 and 2. A single photo goes to the background and
    // leaves no content slots.
    const std::size_t background = std::min<std::size_t>(2, photos.size());
    auto design = std::make_shared<AlbumModeGroup>();
    design->ModeFileName = "E2eDesign";
    design->InitWithData(static_cast<std::int32_t>(photos.size() - background));
    for (std::size_t index = 0; index < photos.size(); ++index) {
        const auto slot = design->GetAlbumData(index < background ? -1 : static_cast<std::int32_t>(index - background));
        slot->Photos->Add(LibraryPhoto(photos[index]));
    }
    UIManager& shell = UIManager::Instance();
    if (!shell.AllModeConfig) shell.InitModeDataConfig();
    // The add call below takes no argument, so the design is made the current one first.
    shell.SetCurAlbumData(design);
    shell.TryToAddCurAlbumModeGroup();
    SyncManager::Instance().SyncModeGroup(*design);
}

// A record with one built-in texture and one custom one whose file is in CharaTexture.
void SyncCharacter(const std::filesystem::path& customTexture) {
    // The custom texture has to be in this folder before the sync, because the record below
    // carries its bare file name and not its path.
    const std::filesystem::path folder = engine::Application::persistentDataPath() + Live2dController::MediaFolder;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(customTexture, folder / customTexture.filename(),
                               std::filesystem::copy_options::overwrite_existing);
    Live2dController& controller = Live2dController::Instance();
    if (!controller.L2dData) controller.L2dData = std::make_shared<Live2dSyncData>();
    controller.L2dData->UpdateTextureGroup(1, "hair_01.png", false);
    controller.L2dData->UpdateTextureGroup(2, customTexture.filename().string(), true);
    controller.L2dData->RefreshData();
    FileSender::Instance().SendL2dData(controller.L2dData->SaveSyncData());
}

// Runs the whole scenario and returns the exit code: 0 when done, 3 when time runs out before the
// device answers or the hold file appears, 4 when it runs out later. All stages share one
// deadline, so a long hold leaves less time for the awaited tip.
int Drive(const DriverOptions& options) {
    const auto assets = AssetsFolder::SourceTreeFolder();
    AppSettings settings = AppSettings::Load(assets / AppSettings::FileName);
    settings.Network.Profile = NetworkProfile::Lan;
    settings.Network.DevicePort = options.serverPort;
    settings.Network.PhonePort = options.listenPort;
    settings.Network.UploadPort = options.uploadPort;

    // Set before the scene is built, so that code which asks for the data path during the build
    // already gets the test's own folder.
    engine::Application::SetPersistentDataPath(options.dataDir.string());
    // The scene receives the addresses of these two and of settings. They are declared before
    // tester and so are destroyed after it.
    platform::FakePreferences preferences;
    platform::FakeDeviceUtils battery;
    SceneTester tester(SceneTester::EngineBuilder([&](engine::Engine& engine) {
        AppServices services;
        services.preferences = &preferences;
        services.deviceUtils = &battery;
        services.settings = &settings;
        services.assetsFolder = assets;
        AppScene::Build(engine, services);
    }));
    PacedScene scene(tester, options.timeout);
    Say("broadcasting");

    // Without a mark file there is nothing to report, so the search starts out as finished.
    bool marked = options.mark.empty();
    while (!FileSender::Instance().IsConnect()) {
        if (!scene.Step()) {
            Say("no device within the time");
            return 3;
        }
        // Checked after the step, so the number includes the frame just run. Set against the count
        // in the connected line it tells how long the link took: a mark at frame 40 and a
        // connection after 52 make 12 frames.
        if (!marked && std::filesystem::exists(options.mark)) {
            marked = true;
            Say("mark at frame " + std::to_string(scene.Frames()));
        }
    }
    Say("connected after " + std::to_string(scene.Frames()) + " frames to " + FileSender::Instance().ServerIP);

    if (!options.hold.empty()) {
        Say("holding");
        // Frames keep running while the file is awaited, so the scene and its link go on working
        // instead of freezing.
        while (!std::filesystem::exists(options.hold))
            if (!scene.Step()) return 3;
    }
    if (!options.notion.empty()) {
        const auto envelope = ReadAll(options.notion);
        // The line is printed only when the sync call reports success, and the size is that of the
        // envelope file as read.
        if (SyncManager::Instance().SyncNotionGroupData(envelope))
            Say("sent reminders " + std::to_string(envelope.size()) + " bytes");
    }
    if (!options.designPhotos.empty()) SyncDesign(options.designPhotos);
    if (!options.charaTexture.empty()) SyncCharacter(options.charaTexture);

    // A few frames for what was sent to settle, or until the awaited tip.
    for (int frame = 0; options.until.empty() ? frame < 15 : !scene.SawTip(options.until); ++frame)
        if (!scene.Step()) {
            // The deadline can also pass during the short settling run without an awaited tip; the
            // quotes are then empty.
            Say("no tip '" + options.until + "' within the time");
            return 4;
        }
    Say("done");
    return 0;
}

}  // namespace
}  // namespace app::e2e

int main(int argc, char** argv) {
    app::e2e::DriverOptions options;
    CLI::App cli{"End-to-end phone driver"};
    cli.add_option("--data", options.dataDir)->required();
    cli.add_option("--server-port", options.serverPort)->required();
    cli.add_option("--listen-port", options.listenPort)->required();
    cli.add_option("--upload-port", options.uploadPort)->required();
    cli.add_option("--timeout", options.timeout);
    cli.add_option("--mark", options.mark, "Report the frame at which FILE appears");
    cli.add_option("--hold", options.hold, "After connecting, wait for FILE before syncing");
    cli.add_option("--notion", options.notion, "Reminder envelope to sync");
    cli.add_option("--design", options.designPhotos, "Photos of a design to sync");
    cli.add_option("--chara-texture", options.charaTexture, "Custom texture of a character sync");
    cli.add_option("--until", options.until, "Run until a tip shows TEXT");
    // The macro returns from main by itself on a bad command line or a help request, so nothing
    // below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    std::filesystem::create_directories(options.dataDir);
    try {
        return app::e2e::Drive(options);
    } catch (const std::exception& failure) {
        // Failures go to stderr, which keeps stdout to the event lines.
        std::cerr << "tobrin-e2e-phone: " << failure.what() << '\n';
        return 1;
    }
}
