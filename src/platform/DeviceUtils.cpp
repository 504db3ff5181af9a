/*
 * Returns the registered device by reference and turns a missing one into an exception.
 */
#include "platform/DeviceUtils.h"

#include <stdexcept>

namespace platform {

DeviceUtils& DeviceUtils::Current() {
    if (current_ == nullptr)
        throw std::logic_error("No DeviceUtils: call DeviceUtils::SetCurrent at start-up");
    return *current_;
}

}  // namespace platform
