#pragma once

#include <string>
#include <vector>

namespace platform {

struct HostAddress {
    bool isIPv4 = false;
    // Dotted text for IPv4, the usual text form for IPv6.
    std::string text;
};

// The local host's own addresses, in the platform's order: on the desktop the
// interface addresses (getifaddrs), in interface order.
class HostAddresses {
public:
    virtual ~HostAddresses() = default;
    virtual std::vector<HostAddress> List() const;
};

}  // namespace platform
