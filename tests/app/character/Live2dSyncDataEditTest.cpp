/*
 * Checks how Live2dSyncData keeps a list and a map in step for each of three kinds of edit:
 * parameters, colours and textures. Updates write to the maps only; RefreshData then rebuilds the
 * lists from the maps, and Init goes the other way, rebuilding the maps from the lists. Both sides
 * hold shared pointers to the same entries, so many checks compare object identity and not just
 * values. Order counts as well: an index keeps the place of its first insertion.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/character/Live2dSyncData.h"

namespace app {
namespace {

using ParamList = Live2dSyncData::ParamList;
using ParamMap = Live2dSyncData::ParamMap;
using Entry = std::shared_ptr<L2dParamData>;

// Collected in the map's own iteration order and not sorted, because the tests compare that order.
std::vector<std::int32_t> Keys(const ParamMap& map) {
    std::vector<std::int32_t> keys;
    for (const auto& [key, entry] : map)
        keys.push_back(key);
    return keys;
}

// Returns the pointers themselves, so comparing two results asks whether they hold the same
// objects in the same order.
std::vector<Entry> Values(const ParamMap& map) {
    std::vector<Entry> values;
    for (const auto& [key, entry] : map)
        values.push_back(entry);
    return values;
}

Entry Param(std::int32_t index, float value) { return Live2dSyncData::GetData(index, value); }

// The three groups, so that each rule is checked on every pair of list and map.
struct Group {
    const char* name;
    // Pointers to members let one test body run on each pair of list and map.
    std::shared_ptr<ParamList> Live2dSyncData::*list;
    std::shared_ptr<ParamMap> Live2dSyncData::*map;
};

void PrintTo(const Group& group, std::ostream* out) { *out << group.name; }

const Group Groups[] = {
    {"params", &Live2dSyncData::DataGroups, &Live2dSyncData::Cache},
    {"colours", &Live2dSyncData::RendererDataGroups, &Live2dSyncData::ColorCache},
    {"textures", &Live2dSyncData::TextureDataGorup, &Live2dSyncData::TextureCache},
};

class Live2dSyncDataGroup : public ::testing::TestWithParam<Group> {};

INSTANTIATE_TEST_SUITE_P(AllGroups, Live2dSyncDataGroup, ::testing::ValuesIn(Groups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Live2dSyncDataEdit, SameParameterSetThreeTimesKeepsOneEntryWithTheLastValue) {
    Live2dSyncData record;
    record.UpdateParamGroup(4, 1.0f);
    // Copies the shared pointer, so the later comparison shows whether the entry was changed in
    // place or swapped for a new one.
    const Entry first = *record.Cache->Find(4);
    record.UpdateParamGroup(4, 2.0f);
    record.UpdateParamGroup(4, -3.0f);
    ASSERT_EQ(record.Cache->Count(), 1);
    EXPECT_EQ(*record.Cache->Find(4), first);
    EXPECT_EQ(first->Index, 4);
    EXPECT_EQ(first->Value, -3.0f);
    EXPECT_EQ(record.DataGroups, nullptr) << "updates leave the lists alone";
}

TEST(Live2dSyncDataEdit, ColourKeepsRgbWithoutAlphaAndOverwritesAnExistingEntry) {
    Live2dSyncData record;
    record.UpdateRendererGroup(5, engine::Color{0.1f, 0.2f, 0.3f, 0.5f});
    const Entry entry = *record.ColorCache->Find(5);
    EXPECT_EQ((std::vector<float>{entry->R, entry->G, entry->B}), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    record.UpdateRendererGroup(5, engine::Color{0.7f, 0.8f, 0.9f, 0.0f});
    ASSERT_EQ(record.ColorCache->Count(), 1);
    // Read through the entry fetched before the second update, which proves that the colour was
    // overwritten in that same object.
    EXPECT_EQ((std::vector<float>{entry->R, entry->G, entry->B}), (std::vector<float>{0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(entry->Value, 0.0f);
    EXPECT_TRUE(entry->TextureFileName.IsNull());
    EXPECT_EQ(record.Cache, nullptr) << "a colour is not a parameter";
}

TEST(Live2dSyncDataEdit, BuiltInTextureReplacesACustomOneInTheSameEntry) {
    Live2dSyncData record;
    // Null has two causes, no map at all here and a map without the index at the end of the test,
    // and neither lookup may fail.
    EXPECT_EQ(record.GetTextureGroup(7), nullptr) << "no texture map yet";
    record.UpdateTextureGroup(7, "发型_selfie_0501.png", true);
    const Entry custom = record.GetTextureGroup(7);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->LoadExtra);
    record.UpdateTextureGroup(7, "hair_front_02", false);
    // Same object, new content: both the file name and LoadExtra must change, or a built-in name
    // would still be marked as an extra file.
    EXPECT_EQ(record.GetTextureGroup(7), custom);
    EXPECT_EQ(custom->TextureFileName, "hair_front_02");
    EXPECT_FALSE(custom->LoadExtra);
    EXPECT_EQ(record.TextureCache->Count(), 1);
    EXPECT_EQ(record.GetTextureGroup(8), nullptr);
}

TEST(Live2dSyncDataEdit, MapsKeepFirstInsertionOrderAndListsFollowOnlyAtRefresh) {
    Live2dSyncData record;
    // Init creates the lists; without it DataGroups would still be null at the count below.
    record.Init();
    record.UpdateParamGroup(12, 0.5f);
    record.UpdateParamGroup(3, -1.0f);
    EXPECT_EQ(record.DataGroups->Count(), 0) << "stale until RefreshData";
    record.RefreshData();
    record.UpdateParamGroup(1, 2.0f);
    record.UpdateParamGroup(12, 0.75f);  // an existing index keeps its place
    // The list still holds 12 and 3 from the first refresh; index 1 waits in the map until the
    // next one.
    EXPECT_EQ(record.DataGroups->Count(), 2);
    record.RefreshData();
    // Neither sorted nor by last change: 12 was updated last but keeps its first place.
    EXPECT_EQ(Keys(*record.Cache), (std::vector<std::int32_t>{12, 3, 1}));
    EXPECT_EQ(record.DataGroups->Items(), Values(*record.Cache)) << "the same entry objects";
    EXPECT_EQ((*record.DataGroups)[0]->Value, 0.75f);
}

TEST_P(Live2dSyncDataGroup, RefreshDataMakesAMissingListAndEmptiesAnOldOne) {
    Live2dSyncData record;
    // Filled by hand, with no Init, so the list is still null when RefreshData runs.
    record.*GetParam().map = std::make_shared<ParamMap>();
    (record.*GetParam().map)->Add(9, Param(9, 1.0f));
    record.RefreshData();
    ASSERT_NE(record.*GetParam().list, nullptr);
    EXPECT_EQ((record.*GetParam().list)->Items(), Values(*(record.*GetParam().map)));

    const auto list = record.*GetParam().list;
    (record.*GetParam().map)->Add(2, Param(2, 1.0f));
    record.RefreshData();
    EXPECT_EQ(record.*GetParam().list, list) << "the list object is reused";
    // The list must go from {9} to {9, 2}. Appending without emptying it first would give {9, 9,
    // 2}.
    EXPECT_EQ(list->Items(), Values(*(record.*GetParam().map)));
}

TEST(Live2dSyncDataEdit, InitOfANewRecordMakesThreeEmptyListsAndMaps) {
    Live2dSyncData record;
    record.Init();
    for (const Group& group : Groups) {
        ASSERT_NE(record.*group.list, nullptr) << group.name;
        ASSERT_NE(record.*group.map, nullptr) << group.name;
        EXPECT_EQ((record.*group.list)->Count(), 0) << group.name;
        EXPECT_EQ((record.*group.map)->Count(), 0) << group.name;
    }
}

// What a file holds in its maps does not count: the lists are the truth after a read.
TEST_P(Live2dSyncDataGroup, InitRebuildsTheMapFromTheListAndDropsWhatTheMapHeld) {
    Live2dSyncData record;
    const Entry twelve = Param(12, 1.0f);
    const Entry three = Param(3, 2.0f);
    record.*GetParam().list = std::make_shared<ParamList>();
    (record.*GetParam().list)->Add(twelve);
    (record.*GetParam().list)->Add(three);
    record.*GetParam().map = std::make_shared<ParamMap>();
    (record.*GetParam().map)->Add(99, Param(99, 5.0f));
    (record.*GetParam().map)->Add(3, Param(3, 7.0f));
    // The list holds 12 and 3, the map 99 and another 3. Afterwards 99 is gone, and index 3 maps
    // to the list's entry with value 2, not to the map's own with value 7.
    record.Init();
    EXPECT_EQ(Keys(*(record.*GetParam().map)), (std::vector<std::int32_t>{12, 3}));
    EXPECT_EQ(Values(*(record.*GetParam().map)), (std::vector<Entry>{twelve, three}));
    EXPECT_EQ((record.*GetParam().list)->Items(), (std::vector<Entry>{twelve, three}));
}

TEST_P(Live2dSyncDataGroup, InitKeepsTheLastEntryOfARepeatedIndexAndSkipsEmptySlots) {
    Live2dSyncData record;
    const Entry early = Param(12, 1.0f);
    const Entry three = Param(3, 2.0f);
    const Entry late = Param(12, 3.0f);
    record.*GetParam().list = std::make_shared<ParamList>();
    for (const Entry& entry : {early, three, Entry(), late})
        (record.*GetParam().list)->Add(entry);
    // The slots are 12, 3, empty, 12. The first 12 fixes the place, the empty slot is passed over,
    // and the last 12 replaces the entry there, giving {late, three}. The list shrinks from four
    // slots to the same two.
    record.Init();
    EXPECT_EQ(Keys(*(record.*GetParam().map)), (std::vector<std::int32_t>{12, 3}));
    EXPECT_EQ(Values(*(record.*GetParam().map)), (std::vector<Entry>{late, three}));
    EXPECT_EQ((record.*GetParam().list)->Items(), (std::vector<Entry>{late, three})) << "list and map agree";
}

// The map object survives Init and is emptied as the platform empties it, so a saved record
// carries the bucket count and change counter the platform's would.
TEST(Live2dSyncDataEdit, InitEmptiesTheExistingMapKeepingItsBuckets) {
    Live2dSyncData record;
    record.Cache = std::make_shared<ParamMap>();
    // Four entries take the map to 7 buckets, a size that must still be there after Init leaves
    // just one entry in it.
    for (std::int32_t index : {1, 2, 3, 4})
        record.Cache->Add(index, Param(index, 0.0f));
    ASSERT_EQ(record.Cache->HashSize(), 7);
    // Holding the old map keeps it alive, so a new map could not turn up at the same address and
    // pass for it.
    const auto map = record.Cache;
    record.DataGroups = std::make_shared<ParamList>();
    record.DataGroups->Add(Param(8, 1.0f));
    record.Init();
    EXPECT_EQ(record.Cache, map);
    EXPECT_EQ(map->HashSize(), 7);
    // Init may account for only two of the six changes: emptying the map and adding index 8 from
    // the list. A second write of the same key would push the counter higher.
    EXPECT_EQ(map->Version(), 4 + 1 + 1) << "four adds, the clear, one add";
}

}  // namespace
}  // namespace app
