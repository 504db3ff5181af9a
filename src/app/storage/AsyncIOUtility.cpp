/*
 * Queues whole-file reads and writes on one shared worker pool and returns a future for each. The
 * optional callback runs in the same task after the file work, so an exception from that work
 * skips it.
 */
#include "app/storage/AsyncIOUtility.h"

#include <stdexcept>

#include "engine/core/AtomicFile.h"
#include "engine/core/FileBytes.h"
#include "app/storage/WorkerPool.h"

namespace app {

namespace {

constexpr std::size_t IoThreads = 2;

WorkerPool& Pool() {
    // Built on the first request; C++ makes this initialisation thread-safe.
    static WorkerPool pool(IoThreads);
    return pool;
}

Bytes ReadWholeFile(const std::string& path) {
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes)
        throw std::runtime_error("cannot read " + path);
    return std::move(*bytes);
}

}  // namespace

std::future<void> AsyncIOUtility::ReadAsync(const std::string& path, std::function<void(Bytes)> finish) {
    return Pool().Run([path, finish = std::move(finish)] {
        Bytes bytes = ReadWholeFile(path);
        if (finish)
            finish(std::move(bytes));
    });
}

std::future<void> AsyncIOUtility::WriteAsync(const std::string& path, Bytes buffer, std::function<void()> finish) {
    // The task owns its path and buffer, because it may run after the caller's have gone.
    return Pool().Run([path, buffer = std::move(buffer), finish = std::move(finish)] {
        engine::AtomicFile::Write(path, buffer);
        if (finish)
            finish();
    });
}

}  // namespace app
