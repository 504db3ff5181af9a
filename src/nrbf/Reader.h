#pragma once

#include <cstdint>
#include <span>

#include "nrbf/Document.h"

namespace nrbf {

struct ReadLimits {
    std::size_t maxDepth = 256;                // nested inline records
    // About a million objects: thirty times the largest record seen, and a hostile stream of tiny
    // objects stays within a few hundred megabytes.
    std::size_t maxNodes = std::size_t{1} << 20;
    std::size_t maxArrayElements = std::size_t{1} << 20;  // summed over every array of the stream
};

// Reads one MS-NRBF stream into a Document. Builds no typed object: the graph is generic, so
// no class named by the stream is ever looked up. Any malformed input throws
// SerializationError; references are resolved into shared nodes.
class Reader {
public:
    static Document Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});
};

}  // namespace nrbf
