#pragma once

#include <mutex>
#include <string_view>

namespace app {

struct UploadRecord;

// The device's report on stdout: one line per thing received, whole and flushed, whichever thread
// (frame loop or upload service) writes it.
class DeviceConsole {
public:
    void Print(std::string_view line);
    void PrintUpload(const UploadRecord& record);

private:
    std::mutex mutex_;
};

}  // namespace app
