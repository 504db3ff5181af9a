#pragma once

#include <cstdint>

namespace nrbf {

// Bucket counts of the platform dictionary, so that `HashSize` matches what it writes.
class HashHelpers {
public:
    // The smallest prime of the platform's table (or beyond it) that is at least min.
    static std::int32_t GetPrime(std::int32_t min);
    // The bucket count after growing a full dictionary of oldSize entries.
    static std::int32_t ExpandPrime(std::int32_t oldSize);
};

}  // namespace nrbf
