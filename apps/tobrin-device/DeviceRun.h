#pragma once

#include "DeviceOptions.h"

namespace app {

// Runs the device until SIGINT, SIGTERM or its window closes: the frame loop at 30 frames per second on the main
// thread (in a window showing the character unless headless), the upload service on its own.
// Returns the process exit code.
int RunDevice(const DeviceOptions& options, const DeviceLinkSettings& link);

}  // namespace app
