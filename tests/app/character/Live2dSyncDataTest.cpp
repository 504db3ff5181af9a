/*
 * Holds the record's binary form to fixture files, byte for byte. One group of tests reads a
 * fixture, compares its graph with JSON and writes it again; the others build the same record in
 * code and expect the same bytes. Equal values are not enough for that: the order of entries, the
 * objects shared between lists and maps, and the sharing of strings all show in the stream.
 */
#include "app/character/Live2dSyncData.h"

#include <gtest/gtest.h>

#include "../../nrbf/FixtureSupport.h"
#include "nrbf/Serializer.h"

namespace {

using namespace nrbf_test;
using app::L2dParamData;
using app::Live2dSyncData;

// A new string object with the same text, as a fresh edit would make.
nrbf::String Copy(const nrbf::String& text) { return text.IsNull() ? nrbf::String() : nrbf::String(text.Value()); }

// The parameter is a base name with three fixtures behind it: the bare stream (.nrbf), the gzip
// envelope around it (.data) and the expected graph as JSON.
class Live2dSyncDataFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(Live2dSyncDataFixture, EnvelopeReadsAsItsJsonAndWritesBackTheSameBytes) {
    const Bytes raw = Fixture(std::string(GetParam()) + ".nrbf");
    // Reads from the envelope but compares with the bare stream below, because two compressors may
    // pack the same data into different bytes.
    const auto record = nrbf::Deserialize<Live2dSyncData>(Gunzip(Fixture(std::string(GetParam()) + ".data")));
    ASSERT_NE(record, nullptr);
    nrbf::GraphBuilder builder;
    const nrbf::Document document = nrbf::ToDocument(*record, builder);
    ExpectGraphMatches(*document.root, FixtureJson(GetParam()));
    EXPECT_EQ(nrbf::Serialize(*record), raw);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Live2dSyncDataFixture,
                         ::testing::Values("l2d-empty", "l2d-fresh", "l2d-populated", "l2d-params-only"),
                         [](const auto& info) {
                             // GoogleTest allows no hyphens in test names, so l2d-params-only
                             // becomes l2d_params_only.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(Live2dSyncData, PopulatedRecordSharesEntriesBetweenListsAndMaps) {
    const auto record = nrbf::Deserialize<Live2dSyncData>(Fixture("l2d-populated.nrbf"));
    ASSERT_TRUE(record->DataGroups && record->Cache);
    ASSERT_EQ(record->DataGroups->Count(), 2);
    EXPECT_EQ((*record->DataGroups)[0]->Index, 12);
    EXPECT_EQ((*record->DataGroups)[1]->Value, -12.5f);
    // Compares pointers, not contents: the map must hold the very object that is in the list.
    EXPECT_EQ(*record->Cache->Find(12), (*record->DataGroups)[0]);
    const auto& colour = (*record->RendererDataGroups)[0];
    // A third has no exact binary form, so equality shows that the float came through without
    // rounding.
    EXPECT_EQ(colour->G, 1.0f / 3.0f);
    EXPECT_TRUE(colour->TextureFileName.IsNull());
    EXPECT_EQ((*record->TextureDataGorup)[0]->TextureFileName, "发型_selfie_0501.png");
    EXPECT_TRUE((*record->TextureDataGorup)[0]->LoadExtra);
    EXPECT_TRUE(record->IsDirty);
    // Capacity and hash size are container internals that the stream carries. Two items in a list
    // that grew from empty give 4, and 3 is the smallest table size of the platform's dictionary;
    // both must survive reading for the bytes to match again.
    EXPECT_EQ(record->DataGroups->Capacity(), 4);
    EXPECT_EQ(record->Cache->HashSize(), 3);
}

// A record built in code, the way the app fills it, must come out as the platform writes it.
TEST(Live2dSyncData, FreshRecordBuiltInCodeMatchesThePlatformBytes) {
    // Empty groups are containers without items, not null pointers, which the stream would write
    // differently.
    Live2dSyncData record;
    record.DataGroups = std::make_shared<Live2dSyncData::ParamList>();
    record.RendererDataGroups = std::make_shared<Live2dSyncData::ParamList>();
    record.TextureDataGorup = std::make_shared<Live2dSyncData::ParamList>();
    record.Cache = std::make_shared<Live2dSyncData::ParamMap>();
    record.ColorCache = std::make_shared<Live2dSyncData::ParamMap>();
    record.TextureCache = std::make_shared<Live2dSyncData::ParamMap>();
    const auto fixture = nrbf::Deserialize<Live2dSyncData>(Fixture("l2d-fresh.nrbf"));
    record.ArchiveData = fixture->ArchiveData;  // profile texts as the fixture has them
    EXPECT_EQ(nrbf::Serialize(record), Fixture("l2d-fresh.nrbf"));
}

TEST(Live2dSyncData, PopulatedRecordBuiltInCodeMatchesThePlatformBytes) {
    const auto fixture = nrbf::Deserialize<Live2dSyncData>(Fixture("l2d-populated.nrbf"));
    Live2dSyncData record;
    record.DataGroups = std::make_shared<Live2dSyncData::ParamList>();
    record.RendererDataGroups = std::make_shared<Live2dSyncData::ParamList>();
    record.TextureDataGorup = std::make_shared<Live2dSyncData::ParamList>();
    record.Cache = std::make_shared<Live2dSyncData::ParamMap>();
    record.ColorCache = std::make_shared<Live2dSyncData::ParamMap>();
    record.TextureCache = std::make_shared<Live2dSyncData::ParamMap>();
    // Pairs each list with its map, in the same order as the sources below, so that one g selects
    // matching groups.
    const std::pair<std::shared_ptr<Live2dSyncData::ParamList>, std::shared_ptr<Live2dSyncData::ParamMap>> groups[] = {
        {record.DataGroups, record.Cache}, {record.RendererDataGroups, record.ColorCache}, {record.TextureDataGorup, record.TextureCache}};
    const std::shared_ptr<Live2dSyncData::ParamList> sources[] = {fixture->DataGroups, fixture->RendererDataGroups, fixture->TextureDataGorup};
    for (std::size_t g = 0; g < 3; ++g) {
        for (const auto& source : *sources[g]) {
            // The copied entry gets a string object of its own, since the stream writes a string
            // met again as a reference. Copy keeps a null text null.
            auto entry = std::make_shared<L2dParamData>(*source);
            entry->TextureFileName = Copy(source->TextureFileName);
            groups[g].first->Add(entry);
            // The same pointer goes into list and map; a second copy here would be written as a
            // separate object and change the bytes.
            groups[g].second->Add(entry->Index, entry);
        }
    }
    record.ArchiveData = std::make_shared<app::CharaArchiveData>();
    record.ArchiveData->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<app::CharaArchiveItem>>>();
    for (const auto& item : *fixture->ArchiveData->DataGroup) {
        auto copy = std::make_shared<app::CharaArchiveItem>();
        copy->TitleName = Copy(item->TitleName);
        copy->Content = Copy(item->Content);
        record.ArchiveData->DataGroup->Add(copy);
    }
    // The populated fixture was stored with the flag set, and Serialize writes the flag as it
    // finds it.
    record.IsDirty = true;
    EXPECT_EQ(nrbf::Serialize(record), Fixture("l2d-populated.nrbf"));
}

}  // namespace
