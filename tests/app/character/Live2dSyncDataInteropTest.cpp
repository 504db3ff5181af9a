/*
 * Writes records the way the app does, has a reference program under mono decode the file, and
 * compares the JSON it prints with the values put in. SaveAndDump joins these steps for each test.
 * An object that is referred to again carries an "$id" where it is written and a "$ref" elsewhere,
 * which lets the tests tell an entry shared by list and map from two equal copies. The tests need
 * mono and the program named by NRBF_REF_EXE.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../apps/tobrin-records/Command.h"
#include "RecordFolder.h"
#include "app/character/Live2dSyncData.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// The platform serialiser's view of a file: its graph as JSON.
Json DumpWithPlatformSerialiser(const std::filesystem::path& file, const testing::TempFolder& scratch) {
    const testing::CommandResult dump = testing::Run({"mono", NRBF_REF_EXE, "dump", file.string()}, scratch.Path());
    // An ASSERT cannot be used in a function that returns a value. After a failed run the parse
    // below throws on unusable output, and this line has by then reported the program's error
    // text.
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    return Json::parse(dump.out);
}

std::shared_ptr<CharaArchiveData> Profile() {
    auto profile = std::make_shared<CharaArchiveData>();
    profile->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<CharaArchiveItem>>>();
    // The second line has an empty text, to show that an empty string comes back as "" and not as
    // null.
    for (const auto& [title, content] : {std::pair{"名字", "小桃"}, std::pair{"生日", ""}}) {
        auto item = std::make_shared<CharaArchiveItem>();
        item->TitleName = title;
        item->Content = content;
        profile->DataGroup->Add(item);
    }
    return profile;
}

// Objects of ordered_json compare equal only with their keys in the same order, so the keys here
// follow the order of the dump. The name is a Json so that nullptr can stand for an entry without
// a texture. Values are chosen to be exact in binary, such as 0.25, so float and parsed number
// agree.
Json Entry(std::int32_t index, float value, float r, float g, float b, Json name, bool loadExtra) {
    return Json{{"Index", index}, {"Value", value}, {"R", r},         {"G", g},
                {"B", b},         {"TextureFileName", name},          {"LoadExtra", loadExtra}};
}

// The list entry with its id, and the map pair that refers to it.
void ExpectSharedBetween(const Json& listEntry, const Json& mapPair, const Json& expected) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next check.
    ASSERT_TRUE(listEntry.contains("$id")) << listEntry.dump();
    Json withoutId = listEntry;
    // The number of an id is the dumper's choice, so it is taken out before the comparison and
    // used only to match the reference.
    withoutId.erase("$id");
    EXPECT_EQ(withoutId, expected);
    // A map pair is an array of key and value: for entry 12 it is 12 followed by a reference to
    // the id of that list entry.
    EXPECT_EQ(mapPair, Json::array({expected["Index"], Json{{"$ref", listEntry["$id"]}}}));
}

class Live2dSyncDataInterop : public ::testing::Test {
protected:
    Json SaveAndDump(Live2dSyncData& record) {
        // Updates have to be copied from the maps into the lists first, or the lists in the file
        // would lack them.
        record.RefreshData();
        record.SaveSyncData();
        return DumpWithPlatformSerialiser(folder.RecordFile(), scratch);
    }

    testing::RecordFolder folder;
    testing::TempFolder scratch;
};

TEST_F(Live2dSyncDataInterop, NewRecordSavedWithoutChangesHoldsEmptyGroupsTheProfileAndNoDirtyFlag) {
    Live2dSyncData record;
    record.Init();
    record.ArchiveData = Profile();
    record.IsDirty = true;
    // The spelling TextureDataGorup is a member name in the file format and must stay as it is. No
    // "$id" appears, since nothing in this record is referred to twice.
    const Json expected = Json::parse(R"({
        "$type": "Live2dSyncData",
        "DataGroups": [], "RendererDataGroups": [], "TextureDataGorup": [],
        "ArchiveData": {"DataGroup": [{"TitleName": "名字", "Content": "小桃"}, {"TitleName": "生日", "Content": ""}]},
        "Cache": [], "ColorCache": [], "TextureCache": [],
        "IsDirty": false})");
    EXPECT_EQ(SaveAndDump(record), expected);
}

TEST_F(Live2dSyncDataInterop, RecordAfterEditsIsReadWithEachEntryWrittenOnceAndSharedByItsMap) {
    Live2dSyncData record;
    record.Init();
    record.ArchiveData = Profile();
    record.UpdateParamGroup(12, 0.5f);
    record.UpdateParamGroup(3, -12.5f);
    // A repeated index changes its entry in place: 12 stays first in the list and ends with 0.25.
    // The second update of texture 7 likewise replaces both name and flag.
    record.UpdateParamGroup(12, 0.25f);
    record.UpdateRendererGroup(5, engine::Color{0.25f, 0.5f, 1.0f, 0.5f});
    record.UpdateTextureGroup(7, "发型_selfie_0501.png", true);
    record.UpdateTextureGroup(2, "hair_front_02", false);
    record.UpdateTextureGroup(7, "hair_back_01", false);
    const Json graph = SaveAndDump(record);

    ASSERT_EQ(graph["DataGroups"].size(), 2u);
    ExpectSharedBetween(graph["DataGroups"][0], graph["Cache"][0], Entry(12, 0.25f, 0, 0, 0, nullptr, false));
    ExpectSharedBetween(graph["DataGroups"][1], graph["Cache"][1], Entry(3, -12.5f, 0, 0, 0, nullptr, false));
    ASSERT_EQ(graph["RendererDataGroups"].size(), 1u);
    ExpectSharedBetween(graph["RendererDataGroups"][0], graph["ColorCache"][0],
                        Entry(5, 0, 0.25f, 0.5f, 1.0f, nullptr, false));
    ASSERT_EQ(graph["TextureDataGorup"].size(), 2u);
    ExpectSharedBetween(graph["TextureDataGorup"][0], graph["TextureCache"][0],
                        Entry(7, 0, 0, 0, 0, "hair_back_01", false));
    ExpectSharedBetween(graph["TextureDataGorup"][1], graph["TextureCache"][1],
                        Entry(2, 0, 0, 0, 0, "hair_front_02", false));
    // The counts rule out map pairs beyond those compared above.
    EXPECT_EQ(graph["Cache"].size(), 2u);
    EXPECT_EQ(graph["ColorCache"].size(), 1u);
    EXPECT_EQ(graph["TextureCache"].size(), 2u);
}

// A record read back and initialised is written again in the form the platform reads.
TEST_F(Live2dSyncDataInterop, ReloadedRecordWithANewEntryIsReadInOrder) {
    Live2dSyncData record;
    record.Init();
    record.ArchiveData = Profile();
    record.UpdateParamGroup(12, 1.0f);
    record.UpdateParamGroup(3, 2.0f);
    record.RefreshData();
    record.SaveSyncData();

    auto reloaded = Live2dSyncData::LoadSyncData(folder.Clock());
    ASSERT_NE(reloaded, nullptr);
    reloaded->Init();
    reloaded->UpdateParamGroup(7, 3.0f);
    const Json graph = SaveAndDump(*reloaded);
    ASSERT_EQ(graph["DataGroups"].size(), 3u);
    // The values were given as 1, 2 and 3 in list order, so position i holds i + 1: index 7 at
    // position 2 has 3.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t index = std::array{12, 3, 7}[i];
        ExpectSharedBetween(graph["DataGroups"][i], graph["Cache"][i],
                            Entry(index, static_cast<float>(i + 1), 0, 0, 0, nullptr, false));
    }
}

}  // namespace
}  // namespace app
