#include "DeviceRun.h"

#include <csignal>
#include <iostream>

#include <fmt/format.h>

#include "DeviceConsole.h"
#include "DeviceScene.h"
#include "UploadService.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace app {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

int RunDevice(const DeviceOptions& options, const DeviceLinkSettings& link) {
    DeviceConsole console;
    UploadService uploads(options.dataDir, [&console](const UploadRecord& record) { console.PrintUpload(record); });
    int uploadPort = 0;
    try {
        uploadPort = uploads.Start(link.uploadHost, link.uploadPort);
    } catch (const UploadServiceError& failure) {
        std::cerr << "tobrin-device: " << failure.what() << '\n';
        return 1;
    }

    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    engine::SystemClock clock;
    engine::Application::SetTargetFrameRate(30);
    engine::Engine engine(clock);
    DeviceScene::Build(engine, link, console);
    console.Print(fmt::format("tobrin-device: listening on UDP {}, answering to port {}, uploads on {}:{}, data in {}",
                              link.listenPort, link.clientPort, link.uploadHost, uploadPort, options.dataDir.string()));

    while (!stopRequested && !engine::Application::isQuitting()) {
        engine.Step();
        engine.WaitForNextFrame();
    }
    uploads.Stop();
    console.Print("tobrin-device: stopped");
    return 0;
}

}  // namespace app
