/*
 * Sends hand-built minimise and restore events to a window on SDL's dummy video driver and checks
 * that the engine connected to it stops updating and then resumes. A recorder component on one
 * active and one inactive object counts updates and keeps the pause callbacks in order, which
 * shows both the engine's state and who is told about it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "WindowRun.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/SoftwareRenderBackend.h"

namespace app {
namespace {

class PauseRecorder : public engine::Component {
public:
    std::vector<bool> pauses;
    int updates = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

TEST(WindowRun, MinimisingPausesTheEngineAndRestoringResumesIt) {
    // Override priority wins over an SDL_VIDEODRIVER environment variable, so the test needs no
    // display.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    engine::SoftwareRenderBackend backend(72, 156);
    engine::SdlWindow window(backend);
    engine::ManualClock clock;
    engine::Engine engine(clock);
    ConnectWindowPause(window, engine);
    auto& active = engine.scene().CreateGameObject("Active").AddComponent<PauseRecorder>();
    engine::GameObject& off = engine.scene().CreateGameObject("Inactive");
    auto& inactive = off.AddComponent<PauseRecorder>();
    off.SetActive(false);
    engine.Step();

    window.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // The step before the minimise gave the one update so far. Three paused frames must add none.
    engine.StepFrames(3);
    EXPECT_EQ(active.pauses, (std::vector<bool>{true}));
    EXPECT_EQ(active.updates, 1);

    window.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    engine.Step();
    EXPECT_EQ(active.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(active.updates, 2);
    EXPECT_TRUE(inactive.pauses.empty());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace app
