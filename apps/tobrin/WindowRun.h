#pragma once

#include "AppOptions.h"

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

namespace app {

// Minimising the window pauses the engine (every active component hears
// OnApplicationPause(true) and no frames run); restoring resumes it.
void ConnectWindowPause(engine::SdlWindow& window, engine::Engine& engine);

// Runs the scene in a desktop window at 30 frames per second until it is
// closed. Returns the process exit code; throws StartupError when SDL or
// the font cannot start.
int RunWindow(const AppOptions& options);

}  // namespace app
