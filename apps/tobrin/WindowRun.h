#pragma once

#include "AppOptions.h"

namespace app {

// Runs the scene in a desktop window at 30 frames per second until it is
// closed. Returns the process exit code; throws StartupError when SDL or
// the font cannot start.
int RunWindow(const AppOptions& options);

}  // namespace app
