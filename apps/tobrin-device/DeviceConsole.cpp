/*
 * Writes report lines to stdout; PrintUpload formats a record and hands it to Print, which alone
 * takes the mutex.
 */
#include "DeviceConsole.h"

#include <cstdio>

#include <fmt/format.h>

#include "UploadService.h"

namespace app {

void DeviceConsole::Print(std::string_view line) {
    // Held over all three calls, so the text and newline of two threads cannot mix.
    const std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void DeviceConsole::PrintUpload(const UploadRecord& record) {
    // The name goes last: it may hold spaces.
    if (record.Name.empty())
        Print(fmt::format("upload {} {} bytes", record.Path, record.Bytes));
    else
        Print(fmt::format("upload {} {} bytes {}", record.Path, record.Bytes, record.Name));
}

}  // namespace app
