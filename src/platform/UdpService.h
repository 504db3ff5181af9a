#pragma once

#include <memory>

namespace platform {

class UdpSocket;

// The thread on which the receive handlers of its sockets run. Its owner
// closes the sockets it made before letting it go; Stop closes any left.
class UdpService {
public:
    UdpService();
    ~UdpService();
    UdpService(const UdpService&) = delete;
    UdpService& operator=(const UdpService&) = delete;

    // Closes every socket made on it, lets their last handlers run and joins
    // the thread; sockets cannot be opened on it afterwards.
    void Stop();

    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
