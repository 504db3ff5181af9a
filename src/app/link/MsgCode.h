#pragma once

#include <cstdint>

namespace app {

// The first four bytes of every UDP message between phone and device,
// little-endian on the wire.
enum class MsgCode : std::int32_t {
    Connect = 0,
    AcceptConnect = 1,
    NotionData = 7,
    Test = 100,
};

}  // namespace app
