#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace app {

using Bytes = std::vector<std::uint8_t>;

// Bytes that are not one complete, intact gzip member.
class DecompressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The record envelope: gzip around the MS-NRBF stream of a record's object graph.
class DataUtility {
public:
    static Bytes Compress(const Bytes& input);
    // The save path hands Serialize's result on unchecked; none is refused here, so a failed
    // serialisation never reaches the file.
    static Bytes Compress(const std::optional<Bytes>& input);
    static Bytes DeCompress(std::span<const std::uint8_t> input);
};

}  // namespace app
