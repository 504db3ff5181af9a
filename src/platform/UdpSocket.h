#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <system_error>

namespace platform {

class UdpService;

// An IPv4 address as dotted text, and a port.
struct UdpEndpoint {
    std::string address;
    std::uint16_t port = 0;
};

// One UDP socket bound on every local IPv4 address. Its receive handler runs
// on its service's thread; the other calls may come from any thread, one at a
// time per socket (they share a lock).
class UdpSocket : public std::enable_shared_from_this<UdpSocket> {
public:
    // error is set when the receive failed (std::errc::operation_canceled
    // once closed);
    // datagram and sender are then empty.
    using ReceiveHandler =
        std::function<void(const std::error_code& error, std::span<const std::uint8_t> datagram, const UdpEndpoint& sender)>;

    // Largest datagram a receive takes whole.
    static constexpr std::size_t MaxDatagram = 65536;

    // Bound to port (0: any free port), SO_REUSEADDR set so a replacement can
    // take the port of a socket just closed. Throws std::system_error.
    static std::shared_ptr<UdpSocket> Open(UdpService& service, std::uint16_t port, bool allowBroadcast);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Sends data as one datagram; throws std::system_error when it cannot be
    // sent (closed socket, address that is no dotted IPv4, oversize datagram,
    // unreachable network).
    void SendTo(std::span<const std::uint8_t> data, const UdpEndpoint& to);
    // Starts one receive that ends in handler; false (nothing armed) once
    // closed. One receive at a time.
    bool ArmReceive(ReceiveHandler handler);
    // Ends a pending receive with operation_canceled; later calls fail.
    void Close();
    bool IsOpen() const;
    std::uint16_t LocalPort() const;

    struct Impl;

private:
    explicit UdpSocket(std::unique_ptr<Impl> impl);
    void Complete(const std::error_code& asioError, std::size_t size);

    mutable std::mutex lock_;
    std::unique_ptr<Impl> impl_;
    ReceiveHandler handler_;
};

}  // namespace platform
