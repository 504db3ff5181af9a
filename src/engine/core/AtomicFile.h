#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a whole-file replace could not be completed; the old file is untouched.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces a file as a whole: readers see either the old bytes or all of the new ones,
// never a half-written record, also across a crash or a full disk.
class AtomicFile {
public:
    static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace engine
