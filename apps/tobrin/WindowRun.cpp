/*
 * Runs the scene in an SDL window until the application is told to quit. Each turn of the loop
 * pumps window events, steps the engine and waits for the next frame; the render hook draws, and
 * presents only if DrawFrame reports a new picture. The text shaper and the platform are
 * registered globally as pointers to locals, so they are set before the scene is built and cleared
 * after the loop.
 */
#include "WindowRun.h"

#include "DesktopServices.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/shell/ActiveScene.h"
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
#include "platform/DesktopPlatform.h"

namespace app {

namespace {

// A phone held upright: the canvas's 720 x 1560 reference.
constexpr float PortraitAspect = 720.0f / 1560.0f;

engine::SystemClock MakeClock(const std::string& zone) {
    return zone.empty() ? engine::SystemClock() : engine::SystemClock(zone);
}

}  // namespace

// The handler keeps a reference to the engine, so the window must not pump events once the engine
// is gone.
void ConnectWindowPause(engine::SdlWindow& window, engine::Engine& engine) {
    window.SetPauseHandler([&engine](bool paused) { engine.Pause(paused); });
}

int RunWindow(const AppOptions& options) {
    engine::SystemClock clock = MakeClock(options.timeZone);
    const engine::Font font = engine::Font::Load();
    engine::TextShaper shaper(font);
    engine::Text::SetDefaultShaper(&shaper);

    engine::SoftwareRenderBackend backend(720, 1560);
    engine::WindowOptions windowOptions;
    windowOptions.height = 780;
    // 780 * 720 / 1560 gives 360, so the window opens at half the backend's 720 x 1560 pixels in
    // each direction.
    windowOptions.width = static_cast<int>(windowOptions.height * PortraitAspect);
    windowOptions.aspect = PortraitAspect;
    engine::SdlWindow window(backend, windowOptions);

    platform::DesktopPlatform desktop;
    DesktopServices services(options, desktop);
    desktop.SetUseSystemClipboard(true);
    engine::Application::SetPlatform(&desktop);
    engine::Application::SetTargetFrameRate(SceneTester::FramesPerSecond);

    engine::Engine engine(clock);
    ConnectWindowPause(window, engine);
    engine::CanvasFrameRenderer frames(backend, SceneTester::Background);
    // A frame that changed nothing is neither drawn nor presented again.
    engine.SetRenderHook([&] {
        if (frames.DrawFrame(engine.scene())) window.Present();
    });
    engine::AudioDevice::Open(engine::AudioMode::Device);
    // The preferences get the same clock that drives the engine, so both go by the zone chosen for
    // the run.
    AppScene::Build(engine, services.For(clock));

    // Events are pumped while minimised too (Step does nothing then), so
    // restoring is noticed and resumes the frames.
    while (!engine::Application::isQuitting()) {
        window.PumpEvents();
        engine.Step();
        engine.WaitForNextFrame();
    }

    // These registrations would outlive the function while the shaper and the platform they point
    // to do not, so they are cleared before the locals are destroyed.
    ActiveScene::Set(nullptr);
    engine::Application::SetPlatform(nullptr);
    desktop.SetUseSystemClipboard(false);
    engine::Text::SetDefaultShaper(nullptr);
    return 0;
}

}  // namespace app
