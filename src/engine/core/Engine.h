#pragma once

#include <functional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

namespace engine {

// Points of the frame where outside code (window, UI, render) plugs in.
enum class FrameStage {
    BeforeInput,      // feed platform events into Input
    AfterUpdate,      // after Update, before the task stage
    AfterLateUpdate,  // layout and canvas rebuilds, before rendering
    Render,           // the render hook (SetRenderHook)
    AfterEndOfFrame,  // after end-of-frame tasks, before deferred destruction
};

// The frame loop. Step() runs one frame: input, fixed steps, Start for new
// components, Update, tasks waiting for seconds, a frame or a request,
// LateUpdate, rendering, end-of-frame tasks, deferred destruction.
// Exceptions from lifecycle calls, tasks and hooks are logged and the frame
// goes on. With a ManualClock each Step first advances it by one frame
// interval (1/targetFrameRate, 1/30 s when unset), so frames are exact.
class Engine {
public:
    explicit Engine(Clock& clock);
    explicit Engine(ManualClock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return scene_; }
    Clock& clock() { return clock_; }

    void Step();
    // Steps count frames.
    void StepFrames(int count);
    // Steps frames until at least seconds of unscaled time passed.
    void StepSeconds(double seconds);
    // Sleeps until the next frame is due at the target frame rate.
    void WaitForNextFrame();
    // Steps and waits until Application::Quit().
    void Run();

    void SetRenderHook(std::function<void()> hook);
    void AddHook(FrameStage stage, std::function<void()> hook);

    // Minimised or restored: OnApplicationPause(true/false) to every active
    // component; no frames run while paused.
    void Pause(bool paused);

    double frameInterval() const;

private:
    void RunHooks(FrameStage stage);
    void AdvanceTime();

    struct Hook {
        FrameStage stage;
        std::function<void()> run;
    };

    Clock& clock_;
    ManualClock* manualClock_ = nullptr;
    Scene scene_;
    std::vector<Hook> hooks_;
    std::function<void()> renderHook_;
    double lastSteady_ = 0;
    double nextFrameDue_ = 0;
    double fixedTime_ = 0;
};

}  // namespace engine
