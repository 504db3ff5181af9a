/*
 * Starts the upload service, builds the engine, an optional window and the scene, then steps
 * frames until a signal or a quit request ends the loop. The service comes first, so a port that
 * cannot be had returns 1 before a window opens. Uploads are reported from a service thread
 * through the same console the main thread prints to. On the way out the service is stopped and
 * the global scene and preference pointers are cleared while the locals behind them still exist.
 */
#include "DeviceRun.h"

#include <csignal>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "DeviceConsole.h"
#include "DeviceScene.h"
#include "UploadService.h"
#include "app/scene/SceneTester.h"
#include "app/shell/ActiveScene.h"
#include "app/shell/user/PreferenceStore.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/media/AudioDevice.h"
#include "engine/render/Font.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/TextShaper.h"
#include "engine/ui/CanvasFrameRenderer.h"
#include "engine/ui/Text.h"
#include "platform/DesktopPreferences.h"

namespace app {

namespace {

// Written by the signal handler and polled by the frame loop; this is the type a handler may
// portably write.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// The character's screen in a desktop window, the app's portrait canvas at half size.
class DeviceWindow {
public:
    // Members are built in declaration order, so the shaper gets a finished font, and the window
    // and frame renderer a finished backend. The render hook captures this, so the engine must not
    // step once the window is gone.
    explicit DeviceWindow(engine::Engine& engine)
        : font_(engine::Font::Load()), shaper_(font_), backend_(720, 1560), window_(backend_, Options()),
          frames_(backend_, SceneTester::Background) {
        engine::Text::SetDefaultShaper(&shaper_);
        window_.SetPauseHandler([&engine](bool paused) { engine.Pause(paused); });
        engine.SetRenderHook([this, &engine] {
            if (frames_.DrawFrame(engine.scene())) window_.Present();
        });
        engine::AudioDevice::Open(engine::AudioMode::Device);
    }
    // The global default must not outlive shaper_, which it points to.
    ~DeviceWindow() { engine::Text::SetDefaultShaper(nullptr); }

    void PumpEvents() { window_.PumpEvents(); }

private:
    static engine::WindowOptions Options() {
        engine::WindowOptions options;
        options.height = 780;
        options.width = 360;
        options.aspect = 720.0f / 1560.0f;
        return options;
    }

    engine::Font font_;
    engine::TextShaper shaper_;
    engine::SoftwareRenderBackend backend_;
    engine::SdlWindow window_;
    engine::CanvasFrameRenderer frames_;
};

}  // namespace

int RunDevice(const DeviceOptions& options, const DeviceLinkSettings& link) {
    DeviceConsole console;
    // Declared after the console because its callback holds the console by reference: on any exit
    // the service is destroyed, and so stopped, first.
    UploadService uploads(options.dataDir, [&console](const UploadRecord& record) { console.PrintUpload(record); });
    int uploadPort = 0;
    try {
        // Keeps the port really bound, which differs from the configured one when that is 0.
        uploadPort = uploads.Start(link.uploadHost, link.uploadPort);
    } catch (const UploadServiceError& failure) {
        std::cerr << "tobrin-device: " << failure.what() << '\n';
        return 1;
    }

    // Cleared before the handlers are installed: a stop from an earlier run is forgotten, and a
    // signal arriving during set-up still counts.
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    engine::SystemClock clock;
    engine::Application::SetTargetFrameRate(SceneTester::FramesPerSecond);
    engine::Engine engine(clock);
    std::optional<DeviceWindow> window;
    if (!options.headless) window.emplace(engine);
    // The character reads whether this is its first showing; the device keeps that with its data.
    platform::DesktopPreferences preferences(options.dataDir, clock);
    PreferenceStore::Set(&preferences);
    DeviceScene::Build(engine, link, options.assetsFolder, console);
    console.Print(fmt::format("tobrin-device: listening on UDP {}, answering to port {}, uploads on {}:{}, data in {}",
                              link.listenPort, link.clientPort, link.uploadHost, uploadPort, options.dataDir.string()));

    while (!stopRequested && !engine::Application::isQuitting()) {
        if (window) window->PumpEvents();
        engine.Step();
        engine.WaitForNextFrame();
    }
    // Stopped before the last line is printed, so no upload report can follow it.
    uploads.Stop();
    ActiveScene::Set(nullptr);
    PreferenceStore::Set(nullptr);
    console.Print("tobrin-device: stopped");
    return 0;
}

}  // namespace app
