#pragma once

#include "DeviceOptions.h"

namespace engine {
class Engine;
}

namespace app {

class DeviceConsole;

// The device's scene: the minute clock, the character controller holding the reminder set, the
// UDP listener, and a report of each reminder set the controller takes in.
class DeviceScene {
public:
    static void Build(engine::Engine& engine, const DeviceLinkSettings& link, DeviceConsole& console);
};

}  // namespace app
