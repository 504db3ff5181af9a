#pragma once

#include <functional>
#include <future>
#include <string>

#include "app/storage/DataUtility.h"

namespace app {

// Whole-file reads and writes off the main thread. The callbacks run on a worker thread:
// work for windows or scene objects must be handed to the main thread from there.
class AsyncIOUtility {
public:
    // The future fails with the read's error (a missing file included); finish is not called then.
    static std::future<void> ReadAsync(const std::string& path, std::function<void(Bytes)> finish);
    // Replaces the file atomically with exactly buffer, then calls finish.
    static std::future<void> WriteAsync(const std::string& path, Bytes buffer, std::function<void()> finish);
};

}  // namespace app
