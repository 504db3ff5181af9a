/*
 * Points the app's persistent data path at a temporary folder for as long as the object lives,
 * with a clock set to a fixed time. The path is global, so two such objects must end in the
 * reverse order of their creation.
 */
#pragma once

#include <chrono>
#include <string>

#include <date/date.h>

#include "../storage/TempFolder.h"
#include "app/character/Live2dSyncData.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"

namespace app::testing {

// A temporary persistent data folder for the record file, and the wall clock that names
// damaged files kept aside.
class RecordFolder {
public:
    // The old path is stored before the body replaces it.
    RecordFolder() : previous_(engine::Application::persistentDataPath()) {
        engine::Application::SetPersistentDataPath(folder_.Path().string());
        clock_.SetUtc(date::sys_days{date::year{2026} / 1 / 2} + std::chrono::hours{3} + std::chrono::minutes{4} +
                      std::chrono::seconds{5});
    }
    ~RecordFolder() { engine::Application::SetPersistentDataPath(previous_); }
    // A copy would put the old path back a second time.
    RecordFolder(const RecordFolder&) = delete;
    RecordFolder& operator=(const RecordFolder&) = delete;

    const TempFolder& Folder() const { return folder_; }
    std::filesystem::path RecordFile() const { return folder_ / "L2dSyncData.data"; }
    engine::ManualClock& Clock() { return clock_; }

private:
    TempFolder folder_;
    std::string previous_;
    engine::ManualClock clock_;
};

}  // namespace app::testing
