#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace app {

class DeviceConsole;
class FileReceiver;

// Prints a line each frame in which the listener answered a phone's Connect.
class ConnectReport : public engine::Component {
public:
    DeviceConsole* Console = nullptr;
    engine::Ref<FileReceiver> Receiver;

protected:
    void LateUpdate() override;
};

}  // namespace app
