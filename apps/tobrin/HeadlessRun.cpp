/*
 * Runs the app scene offscreen from start to exit code: it builds the services and a SceneTester
 * around them, then runs the script, steps the frames and saves the screenshot, in that order. The
 * scene is built in a callback that takes the services by reference and the clock from the engine.
 * A failing script ends the run at once with code 1, before the frames, the closing log line and
 * the screenshot.
 */
#include "HeadlessRun.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "DesktopServices.h"
#include "app/scene/AppScene.h"
#include "app/scene/SceneTester.h"
#include "app/scene/ScriptRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/DesktopPlatform.h"

namespace app {

namespace {

// Frames at the wall-clock pace of a window, for measuring the idle cost.
void StepPaced(SceneTester& tester, long frames) {
    const engine::SystemClock wall;
    const double interval = 1.0 / SceneTester::FramesPerSecond;
    const double start = wall.SteadySeconds();
    for (long frame = 1; frame <= frames; ++frame) {
        tester.StepFrames(1);
        // Each frame's due time is counted from the start, so sleep errors do not add up: at 30
        // frames per second, frame 30 is due 1.0 s after the start. After a slow frame the wait is
        // negative, and the next frames run without sleeping until the pace is caught up.
        const double wait = start + frame * interval - wall.SteadySeconds();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

// The wall clock as the scene sees it, so a run's --now and --tz can be checked from outside.
void LogWallClock(const char* moment, const engine::Clock& clock) {
    const auto utc = std::chrono::floor<std::chrono::seconds>(clock.UtcNow());
    engine::Log::Info("Headless run {} at frame {}: wall clock {} in {} ({}Z)", moment,
                      engine::Time::frameCount(), date::format("%FT%T", clock.LocalNow()),
                      clock.TimeZone()->name(), date::format("%FT%T", utc));
}

}  // namespace

int RunHeadless(const AppOptions& options, date::local_seconds startLocal) {
    platform::DesktopPlatform desktop;
    // Keeps references to both arguments, so options and desktop have to outlive it.
    DesktopServices services(options, desktop);
    SceneTesterOptions sceneOptions;
    sceneOptions.timeZone = options.timeZone;
    sceneOptions.now = startLocal;
    sceneOptions.platform = &desktop;
    // The scene's clock names a damaged preference file, so a run stays reproducible.
    SceneTester tester(
        SceneTester::EngineBuilder([&services](engine::Engine& engine) {
            AppScene::Build(engine, services.For(engine.clock()));
        }),
        sceneOptions);
    LogWallClock("starts", tester.clock());

    if (!options.script.empty()) {
        if (const auto failure = ScriptRunner(tester).RunFile(options.script)) {
            std::cerr << *failure << '\n';
            return 1;
        }
    }
    // Without --frames, a run steps one frame, or none after a script. An explicit --frames 0
    // holds in both cases.
    const long frames = options.frames.value_or(options.script.empty() ? 1 : 0);
    if (options.realtime)
        StepPaced(tester, frames);
    else
        for (long frame = 0; frame < frames; ++frame) tester.StepFrames(1);

    LogWallClock("ends", tester.clock());

    if (!options.screenshot.empty()) {
        try {
            tester.SaveScreenshot(options.screenshot);
        } catch (const SceneTesterError& failure) {
            std::cerr << failure.what() << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace app
