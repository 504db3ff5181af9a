#pragma once

#include <filesystem>

#include "DeviceOptions.h"

namespace engine {
class Engine;
}

namespace app {

class DeviceConsole;

// The device's scene: the minute clock, the character on screen with its controller holding the
// reminder set, the UDP listener, and a report of each reminder set the controller takes in.
class DeviceScene {
public:
    // assets is the content folder the character is loaded from.
    static void Build(engine::Engine& engine, const DeviceLinkSettings& link, const std::filesystem::path& assets,
                      DeviceConsole& console);
};

}  // namespace app
