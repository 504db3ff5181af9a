#pragma once

#include <string>
#include <sys/types.h>

namespace engine {

// A private X server for tests that open real windows. Xvfb picks a free
// display number itself, listens on its Unix socket only (no TCP), and is
// stopped when this object goes.
class XvfbServer {
public:
    // Throws std::runtime_error when Xvfb does not come up within a few seconds.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // For DISPLAY, e.g. ":3".
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace engine
