/*
 * Saves a reminder set and has the platform's own serialiser read the file back, to show that both
 * sides agree on the format. The test enters, edits and removes reminders through NotionDataGroup,
 * writes the file into a scratch folder, runs the reference program under mono and compares its
 * JSON dump with the expected lists and maps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../apps/tobrin-records/Command.h"
#include "../storage/TempFolder.h"
#include "AppClock.h"
#include "app/reminders/NotionDataGroup.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using testing::AppClock;
using testing::TempFolder;

// Reset comes first because it supplies the week list and today's date; called later, it would
// wipe the mode and the time. It needs the application clock to be set.
std::shared_ptr<NotionData> Reminder(NotionType mode, std::vector<WeekType> days, int hour, int minute,
                                     const char* text) {
    auto data = std::make_shared<NotionData>();
    data->Reset();
    data->NotionMode = mode;
    for (WeekType day : days)
        data->Week->Add(day);
    data->Hour = hour;
    data->Minute = minute;
    data->MentionContent = text;
    return data;
}

// The platform serialiser's view of a file: its graph as JSON.
Json DumpWithPlatformSerialiser(const std::filesystem::path& file, const TempFolder& scratch) {
    const app::testing::CommandResult dump =
        app::testing::Run({"mono", NRBF_REF_EXE, "dump", file.string()}, scratch.Path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return Json::parse(dump.out);
}

// Both dated reminders fall on 28 April, because the clock reads 09:00 that day in Shanghai.
TEST(NotionInterop, SetAfterEditsIsReadByThePlatformSerialiserWithSharedEntries) {
    AppClock clock("Asia/Shanghai");
    clock.clock().SetUtc(testing::Utc(2024, 4, 28, 1, 0));
    NotionDataGroup group;
    group.Init();
    auto weekly = Reminder(NotionType::PerDay, {WeekType::Monday, WeekType::Wednesday, WeekType::Friday}, 7, 5, "喝水");
    auto dated = Reminder(NotionType::SelectDay, {}, 8, 30, "开会 📅");
    auto removed = Reminder(NotionType::SelectDay, {}, 9, 0, "取消");
    for (const auto& data : {weekly, dated, removed})
        ASSERT_TRUE(group.UpdateItem(data));
    auto edited = std::make_shared<NotionData>();
    edited->Reset();
    // Copy appends Monday, Wednesday and Friday to the empty list left by Reset, and Sunday then
    // comes last.
    edited->Copy(*weekly);
    edited->Week->Add(WeekType::Sunday);
    ASSERT_TRUE(group.UpdateItem(edited));
    group.RemoveData(weekly);
    group.RemoveData(removed);

    TempFolder scratch;
    const std::filesystem::path file = scratch / "notionData.data";
    group.SaveToPersistentDataPath(file);
    const Json graph = DumpWithPlatformSerialiser(file, scratch);

    ASSERT_EQ(graph["$type"], "NotionDataGroup");
    // The sizes are asserted before indexing, since reading past the end of a const JSON array is
    // undefined.
    ASSERT_EQ(graph["SelectDayData"].size(), 1u);
    const Json& datedJson = graph["SelectDayData"][0];
    EXPECT_EQ(datedJson["MentionContent"], "开会 📅");
    EXPECT_EQ(datedJson["TimeSpan"], dated->TimeSpan);
    ASSERT_EQ(graph["EveryDayData"].size(), 1u);
    const Json& weeklyJson = graph["EveryDayData"][0];
    EXPECT_EQ(weeklyJson["Week"], Json::parse("[1, 3, 5, 0]"));
    // Sunday adds bit 0 to the copied mask: 42 + 1 = 43. The group has recalculated it, as the
    // test never sets it.
    EXPECT_EQ(weeklyJson["WeekCode"], 43);
    EXPECT_EQ(weeklyJson["TimeSpan"], 705);

    // Each reminder is written once, in its list, and the maps refer to it; the key of
    // the removed reminder stays with an empty bucket, as does the old day set's.
    const Json expectedDatedMap = Json::array(
        {Json::array({dated->TimeSpan, Json::array({Json{{"$ref", datedJson["$id"]}}})}),
         Json::array({removed->TimeSpan, Json::array()})});
    // Compares order as well: the 08:30 key comes before the 09:00 one, as they were entered.
    EXPECT_EQ(graph["NotionMap"], expectedDatedMap);
    // This map has two levels, first the day mask and then the clock key.
    const Json expectedWeekMap = Json::array(
        {Json::array({42, Json::array({Json::array({705, Json::array()})})}),
         Json::array({43, Json::array({Json::array({705, Json::array({Json{{"$ref", weeklyJson["$id"]}}})})})})});
    EXPECT_EQ(graph["EveryDayMap"], expectedWeekMap);
}

}  // namespace
}  // namespace app
