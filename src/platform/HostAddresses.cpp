/*
 * Walks the linked list from getifaddrs and turns each IPv4 or IPv6 address into text; entries of
 * other families are left out.
 */
#include "platform/HostAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cerrno>
#include <system_error>

namespace platform {

std::vector<HostAddress> HostAddresses::List() const {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    std::vector<HostAddress> addresses;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface can come without an address, and reading its family would then dereference
        // null.
        if (!entry->ifa_addr) continue;
        // Sized for the longest IPv6 text, which also leaves room for IPv4.
        char text[INET6_ADDRSTRLEN] = {};
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) addresses.push_back({true, text});
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            if (::inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text)) addresses.push_back({false, text});
        }
    }
    ::freeifaddrs(first);
    return addresses;
}

}  // namespace platform
