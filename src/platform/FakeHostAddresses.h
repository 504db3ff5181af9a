#pragma once

#include <vector>

#include "platform/HostAddresses.h"

namespace platform {

// Answers a fixed list.
class FakeHostAddresses : public HostAddresses {
public:
    std::vector<HostAddress> addresses;

    std::vector<HostAddress> List() const override { return addresses; }
};

}  // namespace platform
