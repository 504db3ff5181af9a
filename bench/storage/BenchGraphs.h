#pragma once

#include <filesystem>
#include <memory>

#include "app/design/AlbumModeConfigs.h"
#include "app/reminders/NotionDataGroup.h"

// The record graphs the storage benchmarks time, built the same way on every run so that the
// platform serialiser can be timed on the very same graphs from their files.
class BenchGraphs {
public:
    static constexpr int ReminderCount = 2000;
    static constexpr int PhotoCount = 200;

    // Dated and weekly reminders with mixed Chinese and English texts and varied week days.
    static std::shared_ptr<app::NotionDataGroup> Reminders(int count);
    // Designs whose slots hold photoCount photos and videos in all, each design also in the map.
    static std::shared_ptr<app::AlbumModeConfigs> DesignSet(int photoCount);

    // The file names WriteAll gives the graphs above, and the shared 2,000-reminder fixture.
    static std::filesystem::path RemindersFile(const std::filesystem::path& folder);
    static std::filesystem::path DesignSetFile(const std::filesystem::path& folder);
    static std::filesystem::path NotionLargeFixture();

    // Writes both graphs as record envelopes into folder.
    static void WriteAll(const std::filesystem::path& folder);
};
