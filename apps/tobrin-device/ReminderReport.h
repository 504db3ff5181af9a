#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace app {

class DeviceConsole;
struct NotionDataGroup;

// Prints a line each time the character controller takes in another reminder set.
class ReminderReport : public engine::Component {
public:
    DeviceConsole* Console = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<NotionDataGroup> reported_;
};

}  // namespace app
