/*
 * Drives the scene frame by frame. Run alternates Step and WaitForNextFrame until Application
 * reports quitting; Step moves Time on, then gives the scene, its task scheduler and the hooks
 * their turns in a fixed order. Time and the Application flags are static, so constructing an
 * Engine resets them for the whole process. fixedTime_ trails Time::time() and decides how many
 * fixed steps a frame runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr double DefaultFrameInterval = 1.0 / 30.0;
// Fixed steps caught up in one frame at most, so a slow frame cannot snowball.
constexpr int MaxFixedStepsPerFrame = 20;

template <typename Function>
void Guarded(const char* what, Function&& function) {
    try {
        function();
    } catch (const std::exception& e) {
        Log::Error("Exception in {}: {}", what, e.what());
    } catch (...) {
        Log::Error("Exception in {}: unknown exception", what);
    }
}

}  // namespace

Engine::Engine(Clock& clock) : clock_(clock) {
    Time::Reset();
    Application::playing_ = true;
    Application::quitting_ = false;
    Application::paused_ = false;
    lastSteady_ = clock_.SteadySeconds();
    nextFrameDue_ = lastSteady_;
}

Engine::Engine(ManualClock& clock) : Engine(static_cast<Clock&>(clock)) { manualClock_ = &clock; }

Engine::~Engine() { Application::playing_ = false; }

double Engine::frameInterval() const {
    const int fps = Application::targetFrameRate();
    return fps > 0 ? 1.0 / fps : DefaultFrameInterval;
}

void Engine::SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

void Engine::AddHook(FrameStage stage, std::function<void()> hook) { hooks_.push_back(Hook{stage, std::move(hook)}); }

void Engine::RunHooks(FrameStage stage) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].stage == stage) Guarded("a frame hook", hooks_[i].run);
    }
}

void Engine::AdvanceTime() {
    if (manualClock_) manualClock_->Advance(frameInterval());
    const double now = clock_.SteadySeconds();
    // A clock that goes back counts as 0 and a long stall is cut to the maximum. lastSteady_ still
    // takes the real time, so the part cut off is dropped, not carried into the next frame.
    const double elapsed = std::clamp(now - lastSteady_, 0.0, static_cast<double>(Time::maximumDeltaTime()));
    lastSteady_ = now;
    Time::BeginFrame(static_cast<float>(elapsed));
}

void Engine::Step() {
    if (Application::isPaused()) return;
    AdvanceTime();
    TaskScheduler& tasks = scene_.tasks();
    tasks.BeginFrame(Time::frameCount(), Time::time());

    RunHooks(FrameStage::BeforeInput);
    Input::BeginFrame();

    const double fixedStep = Time::fixedDeltaTime();
    // With a step of 0.02, fixedTime_ at 0 and time at 0.05, steps run for 0.02 and 0.04 and the
    // rest waits. The 1e-6 lets a step that is due run despite rounding.
    for (int steps = 0; fixedStep > 0 && steps < MaxFixedStepsPerFrame && fixedTime_ + fixedStep <= Time::time() + 1e-6;
         ++steps) {
        fixedTime_ += fixedStep;
        scene_.RunFixedUpdate();
    }
    // Reached when the step limit left a backlog: 1 s behind at 0.02 a step, 20 steps cover 0.4 s
    // and the other 0.6 s is skipped.
    if (fixedTime_ + fixedStep <= Time::time()) fixedTime_ = Time::time();

    scene_.RunStart();
    scene_.RunUpdate();
    RunHooks(FrameStage::AfterUpdate);
    tasks.ResumeFrameWaits();
    scene_.RunLateUpdate();
    RunHooks(FrameStage::AfterLateUpdate);
    if (renderHook_) Guarded("rendering", renderHook_);
    RunHooks(FrameStage::Render);
    tasks.ResumeEndOfFrame();
    RunHooks(FrameStage::AfterEndOfFrame);
    scene_.RunDeferredDestroy();
}

void Engine::StepFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
    const double start = Time::unscaledTime();
    // Bounds the loop when time stands still, as it does while paused. For 0.51 s at 1/30 s a
    // frame, 15.3 rounds up to 16, so at most 18 frames run.
    const long limit = static_cast<long>(std::ceil(seconds / frameInterval())) + 2;
    for (long frames = 0; frames < limit && Time::unscaledTime() - start < seconds - 1e-6; ++frames) Step();
}

void Engine::WaitForNextFrame() {
    if (manualClock_ || Application::targetFrameRate() <= 0) return;
    const double interval = frameInterval();
    const double now = clock_.SteadySeconds();
    // After a stall, restart the cadence from now instead of rushing to catch up.
    if (nextFrameDue_ < now - interval) nextFrameDue_ = now;
    // Added to the due time, not to now, so late wake-ups do not add up: due at 1.00 with an
    // interval of 0.02, a call at 1.005 sleeps 0.015.
    nextFrameDue_ += interval;
    if (nextFrameDue_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameDue_ - now));
}

void Engine::Run() {
    while (!Application::isQuitting()) {
        Step();
        WaitForNextFrame();
    }
}

void Engine::Pause(bool paused) {
    if (Application::paused_ == paused) return;
    Application::paused_ = paused;
    // On resume this comes before lastSteady_ is reset, so time spent in the handlers is left out
    // too.
    scene_.BroadcastPause(paused);
    // Time spent paused does not count as a frame.
    if (!paused) lastSteady_ = clock_.SteadySeconds();
}

}  // namespace engine
