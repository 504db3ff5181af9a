#pragma once

#include <cstdint>

namespace app {

// The phase of the current design sync.
enum class SyncState : std::int32_t {
    // The design is being sent.
    UploadMode = 0,
    // The design has arrived; its photos are being sent.
    UploadMedia = 1,
};

}  // namespace app
