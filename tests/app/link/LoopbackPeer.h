#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace app::linktest {

// A plain UDP socket on the loopback side of a test, read without a thread:
// loopback delivers during the sender's call, so after a frame everything sent
// in it is already queued here.
class LoopbackPeer {
public:
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        std::string fromAddress;
        std::uint16_t fromPort = 0;
    };

    // Bound to address:port (port 0: any free one).
    explicit LoopbackPeer(std::uint16_t port = 0, const char* address = "0.0.0.0") {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        sockaddr_in local = Address(address, port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd_);
            throw std::runtime_error("bind failed on port " + std::to_string(port));
        }
        socklen_t size = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &size);
        port_ = ntohs(local.sin_port);
    }
    ~LoopbackPeer() { ::close(fd_); }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t Port() const { return port_; }

    void SendTo(std::span<const std::uint8_t> bytes, std::uint16_t port, const char* address = "127.0.0.1") {
        const sockaddr_in to = Address(address, port);
        if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
            throw std::runtime_error("sendto failed");
    }

    // Everything queued now.
    std::vector<Datagram> Drain() {
        std::vector<Datagram> all;
        while (std::optional<Datagram> one = Receive(0)) all.push_back(std::move(*one));
        return all;
    }

    // The next datagram within timeoutMs, else none.
    std::optional<Datagram> Receive(int timeoutMs) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) return std::nullopt;
        Datagram datagram;
        datagram.bytes.resize(65536);
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(fd_, datagram.bytes.data(), datagram.bytes.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) return std::nullopt;
        datagram.bytes.resize(static_cast<std::size_t>(got));
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        datagram.fromAddress = text;
        datagram.fromPort = ntohs(from.sin_port);
        return datagram;
    }

private:
    static sockaddr_in Address(const char* address, std::uint16_t port) {
        sockaddr_in result{};
        result.sin_family = AF_INET;
        result.sin_port = htons(port);
        if (::inet_pton(AF_INET, address, &result.sin_addr) != 1) throw std::runtime_error("bad address");
        return result;
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A UDP port from 40000-49999 that was free a moment ago, so parallel runs
// rarely meet; for sockets that must be told their port before they bind.
inline std::uint16_t FreeUdpPort() {
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(40000, 49999);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto port = static_cast<std::uint16_t>(pick(random));
        try {
            LoopbackPeer probe(port);
            return port;
        } catch (const std::runtime_error&) {
        }
    }
    throw std::runtime_error("no free UDP port in 40000-49999");
}

// Polls condition every few milliseconds for at most timeout.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace app::linktest
