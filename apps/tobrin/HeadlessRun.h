#pragma once

#include "AppOptions.h"

namespace app {

// Runs the scene offscreen: the script, then the asked frames, then the
// screenshot. Returns the process exit code.
int RunHeadless(const AppOptions& options, date::local_seconds startLocal);

}  // namespace app
