#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown when the engine cannot start a required piece (no CJK font, SDL
// failing to initialise). The app's main catches it, prints what() and exits
// with a non-zero code; nothing else is expected to recover from it.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
