/*
 * Tests the set of reminders: how they enter, are found by minute, are edited and removed, and how
 * the set is saved and loaded. UpdateItem computes a reminder's keys and files it in AllData, in
 * the list for its mode and in a lookup bucket; the two Exist queries read those buckets, by
 * weekday and local time for weekly reminders and by UTC minute for dated ones. Dated keys depend
 * on the zone of the installed clock, so an AppClock has to be in place before a dated reminder
 * enters. After a load, Init must run to rebuild AllData and the lookups.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "AppClock.h"
#include "app/reminders/NotionDataGroup.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "nrbf/SerializationError.h"

namespace app {
namespace {

using testing::AppClock;
using testing::Local;
using testing::TempFolder;
using testing::Utc;
using Reminder = std::shared_ptr<NotionData>;
using Reminders = std::vector<Reminder>;

// Without a text, MentionContent is left null, which is a valid state. The days are stored in the
// order given, so two reminders can hold the same set of days in different orders.
Reminder Weekly(std::initializer_list<WeekType> days, int hour, int minute, const char* text = nullptr) {
    auto data = std::make_shared<NotionData>();
    data->IsAdd = true;
    data->NotionMode = NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    for (WeekType day : days)
        data->Week->Add(day);
    data->Hour = hour;
    data->Minute = minute;
    if (text)
        data->MentionContent = text;
    return data;
}

Reminder Dated(int year, int month, int day, int hour, int minute, const char* text = nullptr) {
    auto data = std::make_shared<NotionData>();
    data->IsAdd = true;
    data->NotionMode = NotionType::SelectDay;
    data->Year = year;
    data->Month = month;
    data->Day = day;
    data->Hour = hour;
    data->Minute = minute;
    if (text)
        data->MentionContent = text;
    return data;
}

// A null list and an empty one both become an empty vector. Tests that must tell a missing bucket
// from an emptied one check the pointer itself.
Reminders Items(const NotionDataGroup::NotionList* list) {
    return list ? list->Items() : Reminders{};
}

// The editor's way of changing a reminder: a copy enters, then the original leaves.
Reminder EditedCopy(const Reminder& original) {
    auto copy = std::make_shared<NotionData>();
    // After Reset and Copy the new reminder must own a Week list even if the original is dated,
    // because the DatedBecomesWeekly case adds a day to it.
    copy->Reset();
    copy->Copy(*original);
    // Set after Copy, so that the original's flag, which EditTest has turned off, cannot end up in
    // the copy.
    copy->IsAdd = true;
    return copy;
}

class NotionDataGroupTest : public ::testing::Test {
protected:
    NotionDataGroupTest() { group.Init(); }

    Reminders DueWeekly(int week, int hour, int minute) const {
        return group.ExistNotionPerDay(week, hour, minute).Items();
    }
    Reminders DueDated(date::sys_seconds utc) const { return Items(group.ExistsNotionForDay(utc).get()); }

    // Declared before group, so the clock is installed before the set is built and outlives it.
    // Shanghai is eight hours ahead of UTC, so 08:30 there is 00:30 UTC in the tests below.
    AppClock clock{"Asia/Shanghai"};
    NotionDataGroup group;
};

TEST_F(NotionDataGroupTest, WeeklyReminderIsDueOnItsDaysAtItsMinuteOnly) {
    Reminder mwf = Weekly({WeekType::Monday, WeekType::Wednesday, WeekType::Friday}, 7, 5);
    ASSERT_TRUE(group.UpdateItem(mwf));
    // Each day is one bit, 1 shifted by its number with Sunday as 0: Monday 2, Wednesday 8 and
    // Friday 32 add up to 42. Asking for Tuesday tests bit 4, which is not in 42.
    EXPECT_EQ(mwf->WeekCode, 42);
    // A weekly time is hour times 100 plus minute: 7 * 100 + 5 = 705.
    EXPECT_EQ(mwf->TimeSpan, 705);
    EXPECT_EQ(DueWeekly(3, 7, 5), Reminders{mwf});
    EXPECT_EQ(DueWeekly(1, 7, 5), Reminders{mwf});
    EXPECT_TRUE(DueWeekly(2, 7, 5).empty());
    EXPECT_TRUE(DueWeekly(3, 7, 6).empty());
    EXPECT_TRUE(DueWeekly(3, 8, 5).empty());
    // Day numbers wrap at 32 like the day bits: 35 is Wednesday's bit again.
    EXPECT_EQ(DueWeekly(35, 7, 5), Reminders{mwf});
}

// Reminders with the same set of days share a group, whatever order the days were listed in.
// Monday and Wednesday give 10 both ways, so c joins a in the first group and comes before b,
// whose code 8 entered second. AllData keeps plain entry order instead.
TEST_F(NotionDataGroupTest, WeeklyResultsComeByDaySetInTheOrderTheSetsFirstEntered) {
    Reminder mondayWednesday = Weekly({WeekType::Monday, WeekType::Wednesday}, 8, 0, "a");
    Reminder wednesday = Weekly({WeekType::Wednesday}, 8, 0, "b");
    Reminder wednesdayMonday = Weekly({WeekType::Wednesday, WeekType::Monday}, 8, 0, "c");
    Reminder everyDay = Weekly({WeekType::Sunday, WeekType::Monday, WeekType::Tuesday, WeekType::Wednesday,
                                WeekType::Thursday, WeekType::Friday, WeekType::Saturday},
                               8, 0, "d");
    for (const Reminder& data : {mondayWednesday, wednesday, wednesdayMonday, everyDay})
        ASSERT_TRUE(group.UpdateItem(data));

    EXPECT_EQ(DueWeekly(3, 8, 0), (Reminders{mondayWednesday, wednesdayMonday, wednesday, everyDay}));
    EXPECT_EQ(DueWeekly(1, 8, 0), (Reminders{mondayWednesday, wednesdayMonday, everyDay}));
    EXPECT_EQ(DueWeekly(0, 8, 0), Reminders{everyDay});
    EXPECT_EQ(Items(group.AllData.get()), (Reminders{mondayWednesday, wednesday, wednesdayMonday, everyDay}));
}

// An empty day list and a missing one are refused alike. TimeSpan still being 0 shows that the
// refusal comes before the time key is set, and the reminder already in the set is untouched.
TEST_F(NotionDataGroupTest, WeeklyReminderWithoutADayIsRefused) {
    Reminder kept = Weekly({WeekType::Friday}, 7, 0);
    ASSERT_TRUE(group.UpdateItem(kept));
    Reminder noDay = Weekly({}, 7, 0);
    Reminder noList = Weekly({}, 7, 0);
    noList->Week = nullptr;
    for (const Reminder& refused : {noDay, noList}) {
        EXPECT_FALSE(group.UpdateItem(refused));
        EXPECT_EQ(refused->TimeSpan, 0);
    }
    EXPECT_EQ(Items(group.AllData.get()), Reminders{kept});
    EXPECT_EQ(Items(group.EveryDayData.get()), Reminders{kept});
    EXPECT_EQ(DueWeekly(5, 7, 0), Reminders{kept});
}

TEST_F(NotionDataGroupTest, ReminderWithAnUnknownModeIsRefused) {
    Reminder odd = Weekly({WeekType::Friday}, 7, 0);
    // The day and time are valid, so the mode is the sole reason for the refusal.
    odd->NotionMode = static_cast<NotionType>(5);
    EXPECT_FALSE(group.UpdateItem(odd));
    EXPECT_EQ(group.AllData->Count(), 0);
}

TEST_F(NotionDataGroupTest, ReminderWithoutTextIsValid) {
    Reminder silent = Dated(2024, 5, 1, 8, 30);
    ASSERT_TRUE(group.UpdateItem(silent));
    ASSERT_EQ(DueDated(Utc(2024, 5, 1, 0, 30)), Reminders{silent});
    EXPECT_TRUE(silent->MentionContent.IsNull());
}

// 2023 is not a leap year, so 29 February does not exist. Unlike a weekly reminder without days,
// which returns false, this throws, and it does so before either list has received the reminder.
TEST_F(NotionDataGroupTest, DatedReminderWithAnInvalidDateLeavesTheSetAsItWas) {
    EXPECT_THROW(group.UpdateItem(Dated(2023, 2, 29, 8, 0)), std::out_of_range);
    EXPECT_EQ(group.AllData->Count(), 0);
    EXPECT_EQ(group.SelectDayData->Count(), 0);
}

// Zones with whole, half and quarter hour offsets, both signs, and one crossing
// daylight-saving changes on the reminder's own night.
struct ZoneCase {
    const char* zone;
    date::local_seconds local;
};

class DatedDueTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DatedDueTest, ReminderIsDueInExactlyOneUtcMinute) {
    const ZoneCase& c = GetParam();
    // Must be installed before UpdateItem, which turns the local date and time into a UTC minute
    // using this clock's zone.
    AppClock clock(c.zone);
    const date::year_month_day ymd{date::floor<date::days>(c.local)};
    const date::hh_mm_ss time{c.local - date::floor<date::days>(c.local)};
    Reminder data = Dated(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                          int(time.hours().count()), int(time.minutes().count()));
    NotionDataGroup group;
    group.Init();
    ASSERT_TRUE(group.UpdateItem(data));

    // Every minute of the two days around the date, as the minute tick would ask, at a
    // second inside the minute.
    const date::sys_seconds from = date::sys_days{ymd} - date::days{1};
    std::vector<date::sys_seconds> due;
    for (auto minute = from; minute < from + date::days{3}; minute += std::chrono::minutes{1}) {
        const auto bucket = group.ExistsNotionForDay(minute + std::chrono::seconds{37});
        if (bucket && std::find(bucket->begin(), bucket->end(), data) != bucket->end())
            due.push_back(minute);
    }
    // When clocks go back, a local time happens twice: 02:30 in Berlin on 27 October 2024 is both
    // 00:30 and 01:30 UTC. The reminder must be due in one of them, and the check below accepts
    // either, as both read 02:30 on the wall.
    ASSERT_EQ(due.size(), 1u);
    // That minute shows the reminder's time on the local wall clock, or the end of the gap
    // when the clock skips it.
    const date::local_seconds wall = clock.zone().to_local(due[0]);
    // In a gap the end is the moment of the change. 02:30 in Los Angeles on 10 March 2024 is
    // skipped, so the reminder is due at 10:00 UTC, when the wall clock jumps from 02:00 to 03:00.
    const date::local_info info = clock.zone().get_info(c.local);
    if (info.result == date::local_info::nonexistent)
        EXPECT_EQ(due[0], info.second.begin);
    else
        EXPECT_EQ(wall, c.local);
}

INSTANTIATE_TEST_SUITE_P(Zones, DatedDueTest,
                         ::testing::Values(ZoneCase{"UTC", Local(2024, 5, 1, 8, 30)},
                                           ZoneCase{"Asia/Shanghai", Local(2024, 5, 1, 8, 30)},
                                           ZoneCase{"Asia/Shanghai", Local(2024, 1, 1, 0, 0)},
                                           ZoneCase{"Asia/Kathmandu", Local(2024, 5, 1, 8, 30)},
                                           ZoneCase{"America/St_Johns", Local(2024, 11, 3, 1, 30)},
                                           ZoneCase{"America/Los_Angeles", Local(2024, 3, 10, 2, 30)},
                                           ZoneCase{"Europe/Berlin", Local(2024, 3, 31, 2, 30)},
                                           ZoneCase{"Europe/Berlin", Local(2024, 10, 27, 2, 30)},
                                           ZoneCase{"Pacific/Kiritimati", Local(2024, 12, 31, 23, 59)}));

// The dated key holds the full date: the same day and time four years later finds no bucket.
// Nothing drops a reminder because its time has passed, so it stays listed.
TEST_F(NotionDataGroupTest, PassedDatedReminderStaysButIsNotDueAgain) {
    Reminder past = Dated(2020, 1, 1, 9, 0);
    ASSERT_TRUE(group.UpdateItem(past));
    EXPECT_EQ(DueDated(Utc(2020, 1, 1, 1, 0)), Reminders{past});
    EXPECT_EQ(group.ExistsNotionForDay(Utc(2024, 1, 1, 1, 0)), nullptr);
    EXPECT_EQ(Items(group.SelectDayData.get()), Reminders{past});
}

// Two reminders in the same minute share a bucket in entry order. Removing the last one empties
// the bucket but leaves it in place, so callers must handle an empty list as well as null.
TEST_F(NotionDataGroupTest, RemovedDatedReminderLeavesAnEmptyBucketNotNone) {
    Reminder first = Dated(2024, 5, 1, 8, 30, "first");
    Reminder second = Dated(2024, 5, 1, 8, 30, "second");
    ASSERT_TRUE(group.UpdateItem(first));
    ASSERT_TRUE(group.UpdateItem(second));
    EXPECT_EQ(DueDated(Utc(2024, 5, 1, 0, 30)), (Reminders{first, second}));

    group.RemoveData(first);
    EXPECT_EQ(DueDated(Utc(2024, 5, 1, 0, 30)), Reminders{second});
    group.RemoveData(second);
    const auto bucket = group.ExistsNotionForDay(Utc(2024, 5, 1, 0, 30));
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->Count(), 0);
    EXPECT_EQ(group.AllData->Count(), 0);
    EXPECT_EQ(group.SelectDayData->Count(), 0);
}

TEST_F(NotionDataGroupTest, RemovalIsByIdentityNotByValue) {
    Reminder kept = Weekly({WeekType::Monday}, 7, 0, "same");
    Reminder twin = Weekly({WeekType::Monday}, 7, 0, "same");
    ASSERT_TRUE(group.UpdateItem(kept));
    // The twin never goes through UpdateItem, so its week key is computed by hand. That gives it
    // the same days code as kept, and removal then has to tell the two apart by pointer.
    twin->CalcWeekCode();
    group.RemoveData(twin);
    EXPECT_EQ(Items(group.AllData.get()), Reminders{kept});
    EXPECT_EQ(DueWeekly(1, 7, 0), Reminders{kept});

    group.RemoveData(kept);
    // Removing a reminder that is already gone does nothing.
    group.RemoveData(kept);
    EXPECT_TRUE(DueWeekly(1, 7, 0).empty());
    EXPECT_EQ(group.EveryDayData->Count(), 0);
}

struct EditCase {
    const char* name;
    // Plain function pointers, so the lambdas in the case list must not capture anything. A fresh
    // original is made for each test, and change is applied to the copy, not to the original.
    Reminder (*original)();
    void (*change)(NotionData&);
    date::sys_seconds oldUtc;  // a minute the original was due in (dated), else unused
};

class EditTest : public NotionDataGroupTest, public ::testing::WithParamInterface<EditCase> {};

// The new version enters before the old one leaves, so for a moment both are in the set, and with
// DatedSameTimeNewText even in the same bucket. Removing the original must then take out exactly
// that object from the lists and the lookup, although its time equals the new one's.
TEST_P(EditTest, EditingKeepsOneReminderInEveryPlace) {
    Reminder original = GetParam().original();
    ASSERT_TRUE(group.UpdateItem(original));
    original->IsAdd = false;
    Reminder edited = EditedCopy(original);
    GetParam().change(*edited);

    ASSERT_TRUE(group.UpdateItem(edited));
    group.RemoveData(original);

    EXPECT_EQ(Items(group.AllData.get()), Reminders{edited});
    const auto& ownList = edited->NotionMode == NotionType::SelectDay ? group.SelectDayData : group.EveryDayData;
    const auto& otherList = edited->NotionMode == NotionType::SelectDay ? group.EveryDayData : group.SelectDayData;
    EXPECT_EQ(Items(ownList.get()), Reminders{edited});
    EXPECT_EQ(otherList->Count(), 0);

    // Every minute of the week: only the new version is ever due, in its one bucket.
    int dueMinutes = 0;
    for (int week = 0; week < 7; ++week) {
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                const Reminders due = DueWeekly(week, hour, minute);
                EXPECT_EQ(std::count(due.begin(), due.end(), original), 0);
                dueMinutes += static_cast<int>(std::count(due.begin(), due.end(), edited));
            }
        }
    }
    // For a weekly original this minute has no bucket, and the count is 0 in any case.
    const Reminders dueAtOldMinute = DueDated(GetParam().oldUtc);
    EXPECT_EQ(std::count(dueAtOldMinute.begin(), dueAtOldMinute.end(), original), 0);
    if (edited->NotionMode == NotionType::PerDay) {
        // A weekly reminder is due in one minute on each of its days: WeeklyOtherDays ends with
        // Friday and Sunday, so 2 of the week's 10080 minutes match.
        EXPECT_EQ(dueMinutes, edited->Week->Count());
    } else {
        EXPECT_EQ(dueMinutes, 0);
        // For a dated reminder TimeSpan counts minutes since the Unix epoch in UTC, unlike the
        // hour and minute number of a weekly one.
        EXPECT_EQ(DueDated(date::sys_seconds{std::chrono::minutes{edited->TimeSpan}}), Reminders{edited});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EditTest,
    ::testing::Values(
        EditCase{"DatedNewTime", [] { return Dated(2024, 5, 1, 8, 30, "开会"); },
                 [](NotionData& d) { d.Hour = 9; }, Utc(2024, 5, 1, 0, 30)},
        EditCase{"DatedSameTimeNewText", [] { return Dated(2024, 5, 1, 8, 30, "开会"); },
                 [](NotionData& d) { d.MentionContent = "不开会"; }, Utc(2024, 5, 1, 0, 30)},
        EditCase{"WeeklyOtherDays", [] { return Weekly({WeekType::Monday, WeekType::Friday}, 7, 5); },
                 [](NotionData& d) { d.Week->Remove(WeekType::Monday); d.Week->Add(WeekType::Sunday); },
                 Utc(2024, 5, 1, 0, 30)},
        EditCase{"WeeklyBecomesDated", [] { return Weekly({WeekType::Monday}, 7, 5); },
                 [](NotionData& d) {
                     // The hour and minute stay 7:05 from the weekly original, so in Shanghai the
                     // new reminder is due at 23:05 UTC on 31 May.
                     d.NotionMode = NotionType::SelectDay;
                     d.Year = 2024;
                     d.Month = 6;
                     d.Day = 1;
                 },
                 Utc(2024, 5, 1, 0, 30)},
        EditCase{"DatedBecomesWeekly", [] { return Dated(2024, 5, 1, 8, 30); },
                 [](NotionData& d) {
                     d.NotionMode = NotionType::PerDay;
                     d.Week->Add(WeekType::Saturday);
                 },
                 Utc(2024, 5, 1, 0, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// UpdateItem returns false without changing the set, so the old reminder remains due. A caller
// must check the result before removing the original, or it would lose both versions.
TEST_F(NotionDataGroupTest, EditThatRemovesEveryDayIsRefusedAndTheOldReminderStays) {
    Reminder original = Weekly({WeekType::Tuesday}, 6, 45);
    ASSERT_TRUE(group.UpdateItem(original));
    Reminder edited = EditedCopy(original);
    edited->Week->Clear();
    ASSERT_FALSE(group.UpdateItem(edited));
    EXPECT_EQ(Items(group.AllData.get()), Reminders{original});
    EXPECT_EQ(DueWeekly(2, 6, 45), Reminders{original});
}

// Init reads WeekCode and TimeSpan and does not compute them again from the day, hour or zone.
// AllData is filled with the dated list first and the weekly list second, which is why the order
// differs from the order of entry. Calling it twice shows that the old contents are replaced, not
// added to.
TEST_F(NotionDataGroupTest, InitRebuildsTheLookupsFromStoredKeysWithoutDuplicates) {
    Reminder dated = Dated(2024, 5, 1, 8, 30);
    Reminder weekly = Weekly({WeekType::Monday}, 7, 5);
    ASSERT_TRUE(group.UpdateItem(weekly));
    ASSERT_TRUE(group.UpdateItem(dated));
    // Keys that disagree with the members: Init must use them as stored.
    weekly->Hour = 23;
    // 4 is Tuesday's bit, so the reminder must move to day 2 while its Week list still says
    // Monday. Its stored time stays 705, so it is found at 7:05 and not at hour 23.
    weekly->WeekCode = 4;
    dated->Hour = 23;

    group.Init();
    group.Init();

    EXPECT_EQ(Items(group.AllData.get()), (Reminders{dated, weekly}));
    EXPECT_EQ(DueWeekly(2, 7, 5), Reminders{weekly});
    EXPECT_TRUE(DueWeekly(1, 7, 5).empty());
    EXPECT_EQ(DueDated(Utc(2024, 5, 1, 0, 30)), Reminders{dated});
}

// A null entry in a list is passed over: it reaches neither AllData nor a lookup bucket.
TEST(NotionDataGroupInit, CreatesMissingListsAndSkipsEmptyEntries) {
    NotionDataGroup group;
    group.EveryDayData = std::make_shared<NotionDataGroup::NotionList>();
    group.EveryDayData->Add(nullptr);
    group.Init();
    ASSERT_NE(group.SelectDayData, nullptr);
    ASSERT_NE(group.AllData, nullptr);
    EXPECT_EQ(group.AllData->Count(), 0);
    EXPECT_TRUE(group.ExistNotionPerDay(0, 0, 0).Items().empty());
}

// Before Init there are no lists. The queries still answer, with null for a dated minute and an
// empty list for a weekly one, and RemoveData does not create AllData as a side effect.
TEST(NotionDataGroupQueries, AnswerOnASetThatWasNeverInitialised) {
    NotionDataGroup group;
    EXPECT_EQ(group.ExistsNotionForDay(Utc(2024, 5, 1, 0, 30)), nullptr);
    EXPECT_EQ(group.ExistNotionPerDay(1, 7, 5).Count(), 0);
    group.RemoveData(Weekly({WeekType::Monday}, 7, 5));
    EXPECT_EQ(group.AllData, nullptr);
}

// Loading and saving in a persistent data folder of the test's own.
class NotionFileTest : public ::testing::Test {
protected:
    // The data folder is a global setting, so the destructor clears it again for later tests. The
    // time is set to the second because it becomes part of the name given to a damaged file.
    NotionFileTest() {
        engine::Application::SetPersistentDataPath(folder.Path().string());
        clock.clock().SetUtc(Utc(2024, 5, 1, 0, 30, 12));
    }
    ~NotionFileTest() override { engine::Application::SetPersistentDataPath(""); }

    // Must match the name used by NotionDataGroup::StandardPath, since some tests write here and
    // then load without passing a path.
    std::filesystem::path File() const { return folder / "notionData.data"; }

    TempFolder folder;
    AppClock clock{"Asia/Shanghai"};
    engine::LogCapture log;
};

TEST_F(NotionFileTest, SetEnteredWeeklyThenDatedLoadsAsDatedThenWeekly) {
    NotionDataGroup group;
    group.Init();
    Reminder weekly = Weekly({WeekType::Monday, WeekType::Wednesday, WeekType::Friday}, 7, 5);
    Reminder dated = Dated(2024, 5, 1, 8, 30, "早上九点开会 📅 stand-up");
    ASSERT_TRUE(group.UpdateItem(weekly));
    ASSERT_TRUE(group.UpdateItem(dated));
    const Bytes bytes = group.SaveToPersistentDataPath(File());
    EXPECT_EQ(testing::ReadBytes(File()), bytes);

    const auto loaded = NotionDataGroup::CheckAndLoadNotionData();
    ASSERT_NE(loaded, nullptr);
    // AllData does not come back from the file; Init builds it from the two stored lists, dated
    // first, although the weekly reminder entered first.
    EXPECT_EQ(loaded->AllData, nullptr);
    loaded->Init();
    ASSERT_EQ(loaded->AllData->Count(), 2);
    const Reminder& first = (*loaded->AllData)[0];
    const Reminder& second = (*loaded->AllData)[1];
    EXPECT_EQ(first->NotionMode, NotionType::SelectDay);
    EXPECT_EQ(first->MentionContent, "早上九点开会 📅 stand-up");
    // The flag was true when the set was saved, yet a loaded reminder has it off.
    EXPECT_FALSE(first->IsAdd);
    EXPECT_EQ(second->NotionMode, NotionType::PerDay);
    EXPECT_TRUE(second->MentionContent.IsNull());

    // The stored keys answer even where the clock now runs in another zone.
    AppClock elsewhere("America/New_York");
    EXPECT_EQ(Items(loaded->ExistsNotionForDay(Utc(2024, 5, 1, 0, 30)).get()), Reminders{first});
    EXPECT_EQ(loaded->ExistNotionPerDay(5, 7, 5).Items(), Reminders{second});
    EXPECT_TRUE(log.Lines().empty());
}

// The two loaders differ when there is no file: CheckAndLoadNotionData returns null, while
// LoadNotionData returns a new set whose lists are still null. Neither logs anything nor creates a
// file.
TEST_F(NotionFileTest, MissingFileGivesTheOwnersFallbackWithoutALogLine) {
    EXPECT_EQ(NotionDataGroup::CheckAndLoadNotionData(), nullptr);
    const auto fresh = NotionDataGroup::LoadNotionData(File());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->SelectDayData, nullptr);
    EXPECT_EQ(fresh->EveryDayData, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(folder.Names().empty());
}

// The static overload takes bytes that are already compressed. Packing them a second time would
// change them, and the comparison would fail.
TEST_F(NotionFileTest, StaticSaveStoresTheGivenBytesUnchanged) {
    const Bytes envelope = DataUtility::Compress(Bytes{1, 2, 3});
    EXPECT_EQ(NotionDataGroup::SaveToPersistentDataPath(envelope), envelope);
    EXPECT_EQ(testing::ReadBytes(File()), envelope);
    EXPECT_EQ(NotionDataGroup::StandardPath(), folder.Path().string() + "/notionData.data");
}

TEST(NotionDataGroupPath, NeedsThePersistentDataFolder) {
    engine::Application::SetPersistentDataPath("");
    EXPECT_THROW(NotionDataGroup::StandardPath(), std::logic_error);
}

struct DamageCase {
    const char* name;
    // A function rather than stored bytes, so the data is built when the test runs, with the
    // fixture's clock installed.
    Bytes (*bytes)();
};

class DamagedFileTest : public NotionFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideAndTheSetStartsEmpty) {
    const Bytes damaged = GetParam().bytes();
    testing::WriteBytes(File(), damaged);

    // The case name chooses the loader, so renaming ControllerPath would silently send that case
    // through the other one.
    const auto group = GetParam().name == std::string("ControllerPath") ? NotionDataGroup::CheckAndLoadNotionData()
                                                                        : NotionDataGroup::LoadNotionData(File());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->SelectDayData, nullptr);
    EXPECT_EQ(group->EveryDayData, nullptr);

    // The suffix is the fixture's clock in UTC, 2024-05-01 00:30:12, and not the Shanghai wall
    // time of 08:30:12.
    const std::string aside = "notionData.data.corrupt-20240501T003012Z";
    // This is the complete folder listing: the damaged file has left its old name, and no empty
    // set was written in its place.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{aside});
    EXPECT_EQ(testing::ReadBytes(folder / aside), damaged);
    const std::vector<std::string> errors = log.ErrorLines();
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the text of the reason open.
    EXPECT_EQ(errors.back().rfind("Damaged reminder file moved to " + (folder / aside).string() + ".Reason:", 0), 0u)
        << errors.back();
}

Bytes TruncatedEnvelope() {
    NotionDataGroup group;
    group.Init();
    group.UpdateItem(Weekly({WeekType::Monday}, 7, 5, "喝水"));
    Bytes bytes = DataUtility::Compress(DataUtility::Serialize(group));
    // Half of the envelope keeps a valid gzip header, so the fault appears during unpacking and
    // not at the first bytes.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// The cases fail at different depths: no gzip header, a stream that breaks off, sound gzip around
// content that is no record stream, and a file of length zero.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFileTest,
    ::testing::Values(DamageCase{"NotGzip", [] { return Bytes{'h', 'e', 'l', 'l', 'o'}; }},
                      DamageCase{"TruncatedEnvelope", TruncatedEnvelope},
                      DamageCase{"GzipOfNoStream", [] { return DataUtility::Compress(Bytes{0, 1, 2, 3}); }},
                      DamageCase{"EmptyFile", [] { return Bytes{}; }},
                      DamageCase{"ControllerPath", TruncatedEnvelope}),
    [](const auto& info) { return std::string(info.param.name); });

// A readable file holding another type of record is not treated as damage. Both loaders let the
// cast error through, and the file keeps its name and place, with no error logged.
TEST_F(NotionFileTest, FileOfAnotherRecordIsAnErrorForTheCaller) {
    const std::filesystem::path album = std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures/nrbf/album-empty.data";
    std::filesystem::copy_file(album, File());
    EXPECT_THROW(NotionDataGroup::LoadNotionData(File()), nrbf::InvalidCastError);
    EXPECT_THROW(NotionDataGroup::CheckAndLoadNotionData(), nrbf::InvalidCastError);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"notionData.data"});
    EXPECT_TRUE(log.ErrorLines().empty());
}

}  // namespace
}  // namespace app
