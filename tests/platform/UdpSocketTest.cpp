/*
 * Exercises UDP sockets over real loopback traffic, covering delivery, size limits, bad addresses,
 * closing, port reuse and handlers that throw. A test opens sockets on a UdpService, arms a
 * receive with a handler from Received, sends a datagram, and blocks in Wait until the handler has
 * run on another thread. Received carries the result between the two threads under a mutex.
 * Closing a socket or stopping the service also completes a pending receive, with a cancellation
 * error, so those tests wait in the same way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/UdpService.h"
#include "platform/UdpSocket.h"

namespace platform {
namespace {

using Packet = std::vector<std::uint8_t>;

// What one receive handed back, waited for with a bound.
class Received {
public:
    // The handler captures this, so the Received object has to stay alive until the handler has
    // run.
    UdpSocket::ReceiveHandler Handler() {
        return [this](const std::error_code& error, std::span<const std::uint8_t> datagram, const UdpEndpoint& sender) {
            std::lock_guard guard(lock_);
            error_ = error;
            // A span owns no bytes, so they are copied here for the test to read after the handler
            // returns.
            bytes_.assign(datagram.begin(), datagram.end());
            sender_ = sender;
            thread_ = std::this_thread::get_id();
            done_ = true;
            // Notified with the lock still held, so a waiter cannot return from Wait and destroy
            // this object while notify_all is running.
            ready_.notify_all();
        };
    }
    bool Wait() {
        std::unique_lock guard(lock_);
        // The predicate also covers a handler that ran before Wait was called. False means three
        // seconds passed without one. Since done_ is never reset, one object serves one receive.
        return ready_.wait_for(guard, std::chrono::seconds(3), [&] { return done_; });
    }
    std::error_code error() { return Locked(error_); }
    Packet bytes() { return Locked(bytes_); }
    UdpEndpoint sender() { return Locked(sender_); }
    std::thread::id thread() { return Locked(thread_); }

private:
    // Takes a reference and returns a copy, so the field is read while the lock is held and not at
    // the call.
    template <typename T>
    T Locked(const T& value) {
        std::lock_guard guard(lock_);
        return value;
    }

    std::mutex lock_;
    std::condition_variable ready_;
    bool done_ = false;
    std::error_code error_;
    Packet bytes_;
    UdpEndpoint sender_;
    std::thread::id thread_;
};

// Sockets opened with port 0 get a port from the system, so the real one has to be asked for.
UdpEndpoint Loopback(const std::shared_ptr<UdpSocket>& socket) { return {"127.0.0.1", socket->LocalPort()}; }

TEST(UdpSocket, DatagramArrivesWholeWithItsSenderOnTheServiceThread) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    auto b = UdpSocket::Open(service, 0, false);
    ASSERT_NE(a->LocalPort(), 0);
    Received received;
    ASSERT_TRUE(b->ArmReceive(received.Handler()));
    // The leading zero bytes would cut the payload short if it were handled as a C string; all six
    // bytes must arrive.
    const Packet sent{0, 0, 0, 0, 'h', 'i'};
    a->SendTo(sent, Loopback(b));
    ASSERT_TRUE(received.Wait());
    EXPECT_FALSE(received.error());
    EXPECT_EQ(received.bytes(), sent);
    EXPECT_EQ(received.sender().address, "127.0.0.1");
    EXPECT_EQ(received.sender().port, a->LocalPort());
    EXPECT_NE(received.thread(), std::this_thread::get_id());
}

TEST(UdpSocket, LargestDatagramArrivesAndALargerOneIsRefused) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    auto b = UdpSocket::Open(service, 0, false);
    Received received;
    b->ArmReceive(received.Handler());
    // The IPv4 limit: 65535 bytes in total, less 20 for the IP header and 8 for the UDP header,
    // leaves 65507.
    const Packet largest(65507, 0x42);
    a->SendTo(largest, Loopback(b));
    ASSERT_TRUE(received.Wait());
    EXPECT_EQ(received.bytes().size(), 65507u);
    EXPECT_THROW(a->SendTo(Packet(65508), Loopback(b)), std::system_error);
}

TEST(UdpSocket, SendToSomethingThatIsNoIPv4AddressThrows) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    // Host names are not resolved and IPv6 is not accepted; the last entry fails because 256 does
    // not fit in an octet.
    for (const char* address : {"", "localhost", "::1", "127.0.0.256"})
        EXPECT_THROW(a->SendTo(Packet{1}, {address, 9}), std::system_error) << address;
}

TEST(UdpSocket, CloseEndsThePendingReceiveAndRefusesLaterCalls) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    Received received;
    ASSERT_TRUE(a->ArmReceive(received.Handler()));
    // The refused call leaves the first handler armed, and that one gets the cancellation below.
    EXPECT_FALSE(a->ArmReceive([](auto&&...) {})) << "one receive at a time";
    a->Close();
    ASSERT_TRUE(received.Wait());
    EXPECT_EQ(received.error(), std::errc::operation_canceled);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(a->ArmReceive([](auto&&...) {}));
    EXPECT_THROW(a->SendTo(Packet{1}, {"127.0.0.1", 9}), std::system_error);
    EXPECT_EQ(a->LocalPort(), 0);
}

TEST(UdpSocket, PortInUseCannotBeBoundAndIsFreeOnceClosed) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    const std::uint16_t port = a->LocalPort();
    EXPECT_THROW(UdpSocket::Open(service, port, false), std::system_error);
    a->Close();
    // The temporary socket lives until the end of the full expression, so its port is read while
    // it is still open.
    EXPECT_EQ(UdpSocket::Open(service, port, false)->LocalPort(), port);
}

TEST(UdpSocket, ThrowingHandlerIsLoggedAndTheLoopGoesOn) {
    // Declared before the service, so it is destroyed after it and can capture for the service's
    // whole lifetime.
    engine::LogCapture log;
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    auto b = UdpSocket::Open(service, 0, false);
    b->ArmReceive([](auto&&...) { throw std::runtime_error("handler broke"); });
    a->SendTo(Packet{1}, Loopback(b));
    // A second receive on the same service shows that its loop outlived the exception.
    Received received;
    a->ArmReceive(received.Handler());
    b->SendTo(Packet{2}, Loopback(a));
    ASSERT_TRUE(received.Wait());
    EXPECT_EQ(received.bytes(), Packet{2});
    EXPECT_TRUE(log.Contains("handler broke"));
}

TEST(UdpService, StopClosesItsSocketsAndOpensNoMore) {
    UdpService service;
    auto a = UdpSocket::Open(service, 0, false);
    Received received;
    a->ArmReceive(received.Handler());
    // The socket is never closed directly: Stop has to end its pending receive and close it.
    service.Stop();
    EXPECT_TRUE(received.Wait());
    EXPECT_EQ(received.error(), std::errc::operation_canceled);
    EXPECT_FALSE(a->IsOpen());
    EXPECT_THROW(UdpSocket::Open(service, 0, false), std::system_error);
}

}  // namespace
}  // namespace platform
