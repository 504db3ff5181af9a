#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/UdpService.h"

namespace platform {

// Kept alive by every socket made on it, so a socket never outlives its loop.
struct UdpService::Impl {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{asio::make_work_guard(io)};
    std::thread thread;
    std::mutex lock;
    bool stopping = false;
    std::vector<std::weak_ptr<UdpSocket>> sockets;
};

}  // namespace platform
