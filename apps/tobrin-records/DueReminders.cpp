/*
 * Lists the texts of the reminders in a record file that are due at a given local time. LoadSet
 * decodes the file and reports bad input as RecordFileError. Texts then calls Init and gathers the
 * weekly reminders, looked up by wall clock, followed by the dated ones, looked up by UTC instant;
 * the time zone links the two.
 */
#include "DueReminders.h"

#include <fmt/format.h>

#include "RecordFile.h"
#include "app/reminders/NotionDataGroup.h"
#include "nrbf/SerializationError.h"

namespace app {

namespace {

using Kind = RecordFileError::Kind;

std::shared_ptr<NotionDataGroup> LoadSet(std::span<const std::uint8_t> fileBytes) {
    if (!RecordFile::IsEnvelope(fileBytes))
        throw RecordFileError(Kind::NotARecord, "not a record envelope (gzip)");
    try {
        std::shared_ptr<NotionDataGroup> group = NotionDataGroup::FromEnvelope(fileBytes);
        // A null result becomes an empty set, so Texts can use the group without a check.
        return group ? group : std::make_shared<NotionDataGroup>();
    } catch (const DecompressError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the compressed envelope is damaged: {}", error.what()));
    } catch (const nrbf::InvalidCastError& error) {
        throw RecordFileError(Kind::NotARecord, fmt::format("not a reminder set: {}", error.what()));
    } catch (const nrbf::SerializationError& error) {
        throw RecordFileError(Kind::Damaged, fmt::format("the app cannot read this reminder set: {}", error.what()));
    }
}

void AppendTexts(const NotionDataGroup::NotionList* due, std::vector<nrbf::String>& texts) {
    if (due == nullptr)
        return;
    for (const auto& data : *due)
        texts.push_back(data->MentionContent);
}

}  // namespace

std::vector<nrbf::String> DueReminders::Texts(std::span<const std::uint8_t> fileBytes, date::local_seconds at,
                                              const date::time_zone& zone) {
    std::shared_ptr<NotionDataGroup> group = LoadSet(fileBytes);
    group->Init();
    // When clocks jump from 02:00 to 03:00, 02:30 never shows, so nothing is due. Without this
    // test to_sys would move it to the moment of the jump and could match a reminder dated then.
    if (zone.get_info(at).result == date::local_info::nonexistent)
        return {};

    // Flooring gives local midnight, so the remainder is the time of day: 09:05:30 yields hour 9
    // and minute 5.
    const date::local_days day = date::floor<date::days>(at);
    const date::hh_mm_ss<std::chrono::seconds> time{at - day};
    // Counts from Sunday as 0 to Saturday as 6, so a Monday is looked up as 1.
    const int week = static_cast<int>(date::weekday{day}.c_encoding());
    // A minute the wall clock shows twice is taken at its first occurrence, like a
    // dated reminder entered for it.
    const date::sys_seconds utc = zone.to_sys(at, date::choose::earliest);

    std::vector<nrbf::String> texts;
    const NotionDataGroup::NotionList weekly =
        group->ExistNotionPerDay(week, static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    // Nothing filters duplicates: a text due both weekly and by date is listed twice.
    AppendTexts(&weekly, texts);
    AppendTexts(group->ExistsNotionForDay(utc).get(), texts);
    return texts;
}

}  // namespace app
