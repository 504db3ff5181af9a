/*
 * Keeps the set of reminders, finds those due at a given minute, and reads and writes the set as a
 * compressed file. The same reminder objects are shared by the plain lists and by two indexes:
 * dated ones by UTC minute, weekly ones by day mask and then clock key. Init rebuilds the indexes
 * from the lists, while UpdateItem and RemoveData change lists and indexes together. Lookups go
 * through the indexes alone, so a reminder added only to a list is not found until Init runs.
 */
#include "app/reminders/NotionDataGroup.h"

#include <stdexcept>
#include <string>


#include "app/reminders/TimeManager.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DamagedFile.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "nrbf/SerializationError.h"

namespace app {

namespace {

Bytes ReadWholeFile(const std::filesystem::path& path) {
    auto bytes = engine::ReadFileBytes(path);
    // ReadIfPresent does not catch this error, so a file that cannot be read goes to the caller as
    // a failure and is not moved aside as damaged.
    if (!bytes)
        throw std::runtime_error("cannot read " + path.string());
    return std::move(*bytes);
}

void MoveAside(const std::filesystem::path& path, const std::string& reason) {
    engine::DamagedFile::MoveAside(path, TimeManager::Instance().GetClock(), "reminder file", reason);
}

std::shared_ptr<NotionDataGroup> ReadIfPresent(const std::filesystem::path& path) {
    std::error_code error;
    // Null means that no file was found, whereas a damaged one gives an empty set.
    // CheckAndLoadNotionData passes this difference on; LoadNotionData evens it out.
    if (!std::filesystem::exists(path, error))
        return nullptr;
    try {
        std::shared_ptr<NotionDataGroup> group = NotionDataGroup::FromEnvelope(ReadWholeFile(path));
        // An envelope that unpacks to no object counts as an empty set, not as a missing file.
        return group ? group : std::make_shared<NotionDataGroup>();
    } catch (const DecompressError& damage) {
        MoveAside(path, damage.what());
    } catch (const nrbf::SerializationError& damage) {
        MoveAside(path, damage.what());
    }
    return std::make_shared<NotionDataGroup>();
}

template <typename Map>
typename Map::Entry::second_type& FindOrAdd(Map& map, const typename Map::Entry::first_type& key) {
    if (auto* found = map.Find(key))
        return *found;
    map.Add(key, std::make_shared<typename Map::Entry::second_type::element_type>());
    // Looked up again to return the pointer stored in the map, so what the caller adds lands in
    // the indexed bucket.
    return *map.Find(key);
}

}  // namespace

void NotionDataGroup::Init() {
    if (!SelectDayData)
        SelectDayData = std::make_shared<NotionList>();
    if (!EveryDayData)
        EveryDayData = std::make_shared<NotionList>();
    // Made anew, so that a second Init does not list every reminder twice.
    AllData = std::make_shared<NotionList>();
    // Indexes that came with a file are replaced too; the two lists decide what the set holds.
    NotionMap = std::make_shared<TimeMap>();
    for (const auto& data : *SelectDayData) {
        if (!data)
            continue;
        // Filed under the stored key, which is not recomputed here.
        DatedBucket(data->TimeSpan)->Add(data);
        AllData->Add(data);
    }
    EveryDayMap = std::make_shared<WeekMap>();
    for (const auto& data : *EveryDayData) {
        if (!data)
            continue;
        // A reminder for days 1 and 3 at 7:05 goes under code 10 and then key 705.
        WeeklyBucket(data->WeekCode, data->TimeSpan)->Add(data);
        AllData->Add(data);
    }
}

bool NotionDataGroup::UpdateItem(const std::shared_ptr<NotionData>& data) {
    if (!data)
        throw std::invalid_argument("no reminder to enter");
    CreateMissingParts();
    switch (data->NotionMode) {
    case NotionType::SelectDay:
        // The key must be current before filing. An invalid date throws here, before the reminder
        // has entered any list or bucket.
        data->CalcTimeSpan();
        DatedBucket(data->TimeSpan)->Add(data);
        SelectDayData->Add(data);
        break;
    case NotionType::PerDay:
        // With no days the mask would be 0 and match no day, so the reminder is refused before
        // anything is filed.
        if (!data->Week || data->Week->Count() == 0)
            return false;
        data->CalcWeekCode();
        WeeklyBucket(data->WeekCode, data->TimeSpan)->Add(data);
        EveryDayData->Add(data);
        break;
    default:
        return false;
    }
    // Reached only once the reminder is filed under its kind, so a refused one does not show up
    // here.
    AllData->Add(data);
    return true;
}

void NotionDataGroup::RemoveData(const std::shared_ptr<NotionData>& data) {
    if (!data)
        return;
    // Every place is looked at whatever the mode says, so a reminder filed under the
    // other kind in a file still leaves the set completely.
    for (const auto& list : {AllData, SelectDayData, EveryDayData}) {
        if (list)
            list->Remove(data);
    }
    // Buckets are found by the keys stored in the reminder, so remove it before recalculating
    // them; afterwards the lookup would miss the old bucket. Emptied buckets stay in the map.
    if (NotionMap) {
        if (auto* bucket = NotionMap->Find(data->TimeSpan))
            (*bucket)->Remove(data);
    }
    if (EveryDayMap) {
        if (auto* times = EveryDayMap->Find(data->WeekCode)) {
            if (auto* bucket = (*times)->Find(data->TimeSpan))
                (*bucket)->Remove(data);
        }
    }
}

std::shared_ptr<const NotionDataGroup::NotionList> NotionDataGroup::ExistsNotionForDay(
    std::chrono::system_clock::time_point nowUniversal) const {
    if (!NotionMap)
        return nullptr;
    const auto* bucket = NotionMap->Find(NotionData::MinuteKey(nowUniversal));
    // This is the stored bucket itself, not a copy, so later changes to the set show in it. It can
    // be empty once its reminders have been removed.
    return bucket ? *bucket : nullptr;
}

NotionDataGroup::NotionList NotionDataGroup::ExistNotionPerDay(int week, int hour, int minute) const {
    NotionList result;
    if (!EveryDayMap)
        return result;
    // Must be built the same way as in NotionData::CalcWeekCode, or no weekly reminder would
    // match.
    const std::int64_t key = std::int64_t{hour} * 100 + minute;
    const std::int32_t mask = NotionData::WeekBit(week);
    // One day can be part of several codes, so all are tried: for day 3 the mask is 8, which
    // matches both code 10 (days 1 and 3) and code 8 (day 3 alone).
    for (const auto& [code, times] : *EveryDayMap) {
        if ((code & mask) == 0)
            continue;
        if (const auto* bucket = times->Find(key)) {
            for (const auto& data : **bucket)
                result.Add(data);
        }
    }
    return result;
}

std::shared_ptr<NotionDataGroup> NotionDataGroup::LoadNotionData(const std::filesystem::path& path) {
    std::shared_ptr<NotionDataGroup> group = ReadIfPresent(path);
    return group ? group : std::make_shared<NotionDataGroup>();
}

std::shared_ptr<NotionDataGroup> NotionDataGroup::CheckAndLoadNotionData() {
    return ReadIfPresent(StandardPath());
}

std::shared_ptr<NotionDataGroup> NotionDataGroup::FromEnvelope(std::span<const std::uint8_t> bytes) {
    // Undoes the steps of saving in reverse order: decompress first, then deserialize.
    return DataUtility::DeSerialize<NotionDataGroup>(DataUtility::DeCompress(bytes));
}

Bytes NotionDataGroup::SaveToPersistentDataPath(const std::filesystem::path& path) const {
    Bytes bytes = DataUtility::Compress(DataUtility::Serialize(*this));
    engine::AtomicFile::Write(path, bytes);
    // The caller gets exactly the bytes that were written, so the envelope need not be built a
    // second time.
    return bytes;
}

Bytes NotionDataGroup::SaveToPersistentDataPath(const Bytes& data) {
    // Writes the given bytes unchanged; they must already be a compressed envelope, since that is
    // what loading expects.
    engine::AtomicFile::Write(StandardPath(), data);
    return data;
}

std::filesystem::path NotionDataGroup::StandardPath() {
    const std::string& folder = engine::Application::persistentDataPath();
    // Without a folder the path would point at the file system's root.
    if (folder.empty())
        throw std::logic_error("the persistent data folder is not set");
    return folder + "/" + Path;
}

void NotionDataGroup::CreateMissingParts() {
    // Walks pointers to the members so that a missing list is replaced in the group itself.
    // Reminders already in the lists are not indexed here; that is left to Init.
    for (auto* list : {&AllData, &SelectDayData, &EveryDayData}) {
        if (!*list)
            *list = std::make_shared<NotionList>();
    }
    if (!NotionMap)
        NotionMap = std::make_shared<TimeMap>();
    if (!EveryDayMap)
        EveryDayMap = std::make_shared<WeekMap>();
}

std::shared_ptr<NotionDataGroup::NotionList>& NotionDataGroup::DatedBucket(std::int64_t key) {
    // The map must exist by now: Init and UpdateItem both create it before asking for a bucket.
    return FindOrAdd(*NotionMap, key);
}

std::shared_ptr<NotionDataGroup::NotionList>& NotionDataGroup::WeeklyBucket(std::int32_t weekCode, std::int64_t key) {
    // The inner call finds or makes the time map of this day mask, the outer one the bucket for
    // the clock key within it.
    return FindOrAdd(*FindOrAdd(*EveryDayMap, weekCode), key);
}

const nrbf::ClassBinding<NotionDataGroup>& NotionDataGroup::Binding() {
    // AllData is not among the bound fields; Init rebuilds it from the two lists.
    static const nrbf::ClassBinding<NotionDataGroup> binding(
        "NotionDataGroup",
        {
            nrbf::Field("SelectDayData", &NotionDataGroup::SelectDayData),
            nrbf::Field("EveryDayData", &NotionDataGroup::EveryDayData),
            nrbf::Field("NotionMap", &NotionDataGroup::NotionMap),
            nrbf::Field("EveryDayMap", &NotionDataGroup::EveryDayMap),
        });
    return binding;
}

}  // namespace app
