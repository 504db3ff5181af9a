/*
 * Sends and receives IPv4 datagrams through Asio, with one lock per socket guarding its state.
 * Open binds the socket and enters it in its service's list, so that stopping the service can
 * close it. A send goes out on the calling thread, while an armed receive ends later on the
 * service's thread, where Complete takes the stored handler and calls it outside the lock. Each
 * armed receive serves one datagram, so a caller that wants more must arm again.
 */
#include "platform/UdpSocket.h"

#include <asio/ip/udp.hpp>

#include <array>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "platform/UdpServiceImpl.h"

namespace platform {

struct UdpSocket::Impl {
    explicit Impl(std::shared_ptr<UdpService::Impl> owner) : service(std::move(owner)), socket(service->io) {}

    // Declared before socket and so destroyed after it: the socket must not outlive the io_context
    // it was made on.
    std::shared_ptr<UdpService::Impl> service;
    asio::ip::udp::socket socket;
    std::array<std::uint8_t, MaxDatagram> buffer{};
    asio::ip::udp::endpoint sender;
    bool receiving = false;
    bool closed = false;
};

std::shared_ptr<UdpSocket> UdpSocket::Open(UdpService& service, std::uint16_t port, bool allowBroadcast) {
    const std::shared_ptr<UdpService::Impl>& owner = service.impl();
    UdpService::Impl& loop = *owner;
    // Held until the socket is listed, so a Stop on another thread either finds it there to close
    // or has already set stopping, which makes this call throw.
    std::lock_guard guard(loop.lock);
    if (loop.stopping) throw std::system_error(std::make_error_code(std::errc::operation_canceled), "UDP service stopped");

    auto impl = std::make_unique<Impl>(owner);
    impl->socket.open(asio::ip::udp::v4());
    if (allowBroadcast) impl->socket.set_option(asio::socket_base::broadcast(true));
    impl->socket.bind(asio::ip::udp::endpoint(asio::ip::address_v4::any(), port));

    std::shared_ptr<UdpSocket> socket(new UdpSocket(std::move(impl)));
    std::erase_if(loop.sockets, [](const std::weak_ptr<UdpSocket>& weak) { return weak.expired(); });
    loop.sockets.push_back(socket);
    return socket;
}

UdpSocket::UdpSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A pending receive holds a shared_ptr to the socket, so this does not run while one is pending.
UdpSocket::~UdpSocket() {
    std::error_code ignored;
    impl_->socket.close(ignored);
}

void UdpSocket::SendTo(std::span<const std::uint8_t> data, const UdpEndpoint& to) {
    std::error_code error;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(to.address, error);
    if (error) throw std::system_error(error, "not an IPv4 address: '" + to.address + "'");
    std::lock_guard guard(lock_);
    if (impl_->closed) throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor), "socket closed");
    impl_->socket.send_to(asio::buffer(data.data(), data.size()), asio::ip::udp::endpoint(address, to.port), 0, error);
    if (error) throw std::system_error(error, "UDP send to " + to.address + ":" + std::to_string(to.port));
}

bool UdpSocket::ArmReceive(ReceiveHandler handler) {
    std::lock_guard guard(lock_);
    if (impl_->closed || impl_->receiving) return false;
    impl_->receiving = true;
    handler_ = std::move(handler);
    // Asio does not run the completion from inside this call, so holding lock_ here cannot
    // deadlock with Complete. The captured self keeps buffer and sender alive until the receive
    // ends.
    impl_->socket.async_receive_from(
        asio::buffer(impl_->buffer), impl_->sender,
        [self = shared_from_this()](const std::error_code& error, std::size_t size) { self->Complete(error, size); });
    return true;
}

void UdpSocket::Complete(const std::error_code& asioError, std::size_t size) {
    // Callers compare with the standard condition, not Asio's own category.
    const std::error_code error = asioError == asio::error::operation_aborted
                                      ? std::make_error_code(std::errc::operation_canceled)
                                      : asioError;
    ReceiveHandler handler;
    std::vector<std::uint8_t> datagram;
    UdpEndpoint sender;
    {
        std::lock_guard guard(lock_);
        // Clearing the flag, emptying handler_ and copying the datagram out all happen under the
        // lock. The handler can then arm the next receive, which reuses buffer and sender, without
        // losing the data it was given.
        impl_->receiving = false;
        handler.swap(handler_);
        if (!error) {
            datagram.assign(impl_->buffer.begin(), impl_->buffer.begin() + static_cast<std::ptrdiff_t>(size));
            sender = {impl_->sender.address().to_string(), impl_->sender.port()};
        }
    }
    if (!handler) return;
    // A throwing handler must not end the loop the other sockets share.
    try {
        handler(error, datagram, sender);
    } catch (const std::exception& failure) {
        engine::Log::Error("UDP receive handler failed: {}", failure.what());
    }
}

void UdpSocket::Close() {
    std::lock_guard guard(lock_);
    if (impl_->closed) return;
    impl_->closed = true;
    std::error_code ignored;
    impl_->socket.close(ignored);
}

bool UdpSocket::IsOpen() const {
    std::lock_guard guard(lock_);
    return !impl_->closed;
}

std::uint16_t UdpSocket::LocalPort() const {
    std::lock_guard guard(lock_);
    std::error_code error;
    const asio::ip::udp::endpoint local = impl_->socket.local_endpoint(error);
    // A closed socket has no local endpoint, so its port reads as 0.
    return error ? 0 : local.port();
}

}  // namespace platform
