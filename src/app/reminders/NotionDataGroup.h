#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "nrbf/ClassBinding.h"
#include "app/reminders/NotionData.h"
#include "app/storage/DataUtility.h"

namespace app {

// The whole reminder set with its two lookups: dated reminders by minute key, weekly ones
// by day set and then by clock key, so the minute tick never walks the lists.
struct NotionDataGroup {
    using NotionList = nrbf::List<std::shared_ptr<NotionData>>;
    using TimeMap = nrbf::Dictionary<std::int64_t, std::shared_ptr<NotionList>>;
    using WeekMap = nrbf::Dictionary<std::int32_t, std::shared_ptr<TimeMap>>;

    static constexpr const char* Path = "notionData.data";

    // Not serialised: rebuilt after loading.
    std::shared_ptr<NotionList> AllData;
    std::shared_ptr<NotionList> SelectDayData;
    std::shared_ptr<NotionList> EveryDayData;

    // Builds AllData and both lookups from the two lists, with the keys they hold.
    void Init();
    // Enters data, computing its keys; false (and the set unchanged) for a weekly
    // reminder without a week day. Throws std::out_of_range for a dated reminder whose
    // date is not valid.
    bool UpdateItem(const std::shared_ptr<NotionData>& data);
    // Takes this very object out of every place it has in the set.
    void RemoveData(const std::shared_ptr<NotionData>& data);

    // The dated reminders of the minute of nowUniversal; null when none was ever entered
    // for it.
    std::shared_ptr<const NotionList> ExistsNotionForDay(std::chrono::system_clock::time_point nowUniversal) const;
    // The weekly reminders of day of week (0 = Sunday) at hour:minute, by day set in the
    // order the sets first entered.
    NotionList ExistNotionPerDay(int week, int hour, int minute) const;

    // The set in path; an empty one when there is no file, or when the file is damaged
    // (it is then moved aside and logged). A file holding another record throws
    // nrbf::InvalidCastError.
    static std::shared_ptr<NotionDataGroup> LoadNotionData(const std::filesystem::path& path);
    // The same on the standard file, but null when there is none; the caller calls Init.
    static std::shared_ptr<NotionDataGroup> CheckAndLoadNotionData();
    // The set in envelope bytes, without Init. Throws DecompressError, nrbf::SerializationError
    // or nrbf::InvalidCastError.
    static std::shared_ptr<NotionDataGroup> FromEnvelope(std::span<const std::uint8_t> bytes);

    // Writes the envelope of this set to path, replacing the file as a whole; returns it.
    Bytes SaveToPersistentDataPath(const std::filesystem::path& path) const;
    // Writes ready-made envelope bytes to the standard file unchanged; returns them.
    static Bytes SaveToPersistentDataPath(const Bytes& data);
    // The persistent data folder followed by "/notionData.data".
    static std::filesystem::path StandardPath();

    static const nrbf::ClassBinding<NotionDataGroup>& Binding();

private:
    void CreateMissingParts();
    std::shared_ptr<NotionList>& DatedBucket(std::int64_t key);
    std::shared_ptr<NotionList>& WeeklyBucket(std::int32_t weekCode, std::int64_t key);

    std::shared_ptr<TimeMap> NotionMap;
    std::shared_ptr<WeekMap> EveryDayMap;
};

}  // namespace app
