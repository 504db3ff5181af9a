/*
 * Checks the whole path of a saved record: Serialize turns an object graph into bytes, Compress
 * wraps them, AtomicFile writes them, and loading runs the same steps backwards. Save and Load
 * chain these calls for the tests, and a fixture captures the log so that each failure can be
 * checked for both its exception and its log lines. The later tests separate failures that are
 * logged from those that pass through silently.
 */
#include "app/storage/DataUtility.h"

#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/character/Live2dSyncData.h"
#include "app/design/AlbumModeConfigs.h"
#include "app/reminders/NotionDataGroup.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "TempFolder.h"

namespace app {
namespace {

using app::testing::ReadBytes;
using app::testing::TempFolder;
using app::testing::ToBytes;
using app::testing::WriteBytes;

Bytes Fixture(const std::string& name) {
    return ReadBytes(std::filesystem::path(TOBRIN_SHARED_DIR) / "fixtures" / "nrbf" / name);
}

// Saves and loads the way every record owner does.
template <typename T>
void Save(const std::filesystem::path& path, const T& record) {
    // The arguments are evaluated before Write is entered. If Serialize returns none, Compress
    // throws and the file on disk is not touched.
    engine::AtomicFile::Write(path, DataUtility::Compress(DataUtility::Serialize(record)));
}

template <typename T>
std::shared_ptr<T> Load(const std::filesystem::path& path) {
    return DataUtility::DeSerialize<T>(DataUtility::DeCompress(ReadBytes(path)));
}

std::shared_ptr<L2dParamData> Param(std::int32_t index, float value) {
    auto param = std::make_shared<L2dParamData>();
    param->Index = index;
    param->Value = value;
    return param;
}

class DataUtilityRecordTest : public ::testing::Test {
protected:
    // Several tests provoke errors on purpose, so the echo is switched off for the test and
    // restored afterwards; the checks use the captured lines.
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    TempFolder folder_;
    engine::LogCapture log_;
};

TEST_F(DataUtilityRecordTest, SaveAndLoadKeepTheGraphAndItsSharing) {
    Live2dSyncData record;
    record.DataGroups = std::make_shared<Live2dSyncData::ParamList>();
    record.Cache = std::make_shared<Live2dSyncData::ParamMap>();
    // The keys come in descending order, 12 and then 3, so finding 12 first after loading shows
    // that the list keeps its insertion order.
    for (auto [index, value] : {std::pair{12, 0.35f}, std::pair{3, -12.5f}}) {
        auto param = Param(index, value);
        record.DataGroups->Add(param);
        // The same pointer goes into both the list and the map, which makes the graph share an
        // object instead of holding two equal ones.
        record.Cache->Add(index, param);
    }
    // An empty list is stored here while RendererDataGroups stays null; the two must still differ
    // after loading.
    record.TextureDataGorup = std::make_shared<Live2dSyncData::ParamList>();
    record.IsDirty = true;

    Save(folder_ / "L2dSyncData.data", record);
    auto loaded = Load<Live2dSyncData>(folder_ / "L2dSyncData.data");

    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->DataGroups, nullptr);
    ASSERT_EQ(loaded->DataGroups->Count(), 2);
    EXPECT_EQ((*loaded->DataGroups)[0]->Index, 12);
    EXPECT_EQ((*loaded->DataGroups)[1]->Value, -12.5f);
    ASSERT_NE(loaded->Cache, nullptr);
    // Comparing shared pointers compares addresses, so two equal copies would fail.
    EXPECT_EQ(*loaded->Cache->Find(3), (*loaded->DataGroups)[1]) << "list and map share one entry object";
    EXPECT_EQ(loaded->RendererDataGroups, nullptr);
    EXPECT_EQ(loaded->TextureDataGorup->Count(), 0);
    EXPECT_TRUE(loaded->IsDirty);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DataUtilityRecordTest, NotSerialisedFieldsComeBackZero) {
    auto reminder = std::make_shared<NotionData>();
    // IsAdd and AllData are given values that differ from their defaults, so finding false and
    // null after loading shows they were left out of the stream. Hour is the control that does
    // survive.
    reminder->IsAdd = true;
    reminder->Hour = 7;
    NotionDataGroup group;
    group.AllData = std::make_shared<NotionDataGroup::NotionList>();
    group.AllData->Add(reminder);
    group.EveryDayData = std::make_shared<NotionDataGroup::NotionList>();
    // The reminder is also put in a list that is stored; through AllData alone it would be lost.
    group.EveryDayData->Add(reminder);

    Save(folder_ / "notionData.data", group);
    auto loaded = Load<NotionDataGroup>(folder_ / "notionData.data");

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->AllData, nullptr);
    ASSERT_EQ(loaded->EveryDayData->Count(), 1);
    EXPECT_FALSE((*loaded->EveryDayData)[0]->IsAdd);
    EXPECT_EQ((*loaded->EveryDayData)[0]->Hour, 7);
}

TEST_F(DataUtilityRecordTest, ReadsThePlatformsEnvelopes) {
    auto configs = DataUtility::DeSerialize<AlbumModeConfigs>(DataUtility::DeCompress(Fixture("album-two-designs.data")));
    ASSERT_NE(configs, nullptr);
    EXPECT_EQ(configs->CurModeGroupIndex, 1);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DataUtilityRecordTest, AnotherRootClassIsAnInvalidCastAndNotLogged) {
    Bytes stream = DataUtility::DeCompress(Fixture("album-empty.data"));
    // The stream itself is sound and only its root class differs from the requested one, so the
    // caller gets a cast error and the log stays empty, unlike for an unreadable stream.
    EXPECT_THROW(DataUtility::DeSerialize<NotionDataGroup>(stream), nrbf::InvalidCastError);
    EXPECT_TRUE(log_.Lines().empty());
}

struct UnreadableCase {
    const char* name;
    // A function and not the bytes themselves, so that a fixture file is read when its test runs
    // and not while the cases are being registered.
    std::function<Bytes()> bytes;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class DataUtilityUnreadableTest : public DataUtilityRecordTest,
                                  public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(DataUtilityUnreadableTest, LogsReasonAndLengthThenFails) {
    Bytes bytes = GetParam().bytes();
    std::string reason;
    try {
        DataUtility::DeSerialize<Live2dSyncData>(bytes);
        FAIL() << "read an unreadable stream";
    } catch (const nrbf::SerializationError& error) {
        reason = error.what();
    }
    EXPECT_FALSE(reason.empty());
    // The log line must repeat the exception's own text and end with the input's length, so an
    // empty stream ends in "bytesLen:0".
    std::vector<std::string> expected{"Failed to Deserialize.Reason:" + reason + " bytesLen:" +
                                      std::to_string(bytes.size())};
    EXPECT_EQ(log_.ErrorLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DataUtilityUnreadableTest,
    ::testing::Values(UnreadableCase{"Empty", [] { return Bytes{}; }},
                      UnreadableCase{"Cut",
                                     [] {
                                         Bytes bytes = Fixture("l2d-populated.nrbf");
                                         // Dropping the last 40 bytes leaves the start of the
                                         // stream intact, so this case differs from input that is
                                         // no record at all.
                                         bytes.resize(bytes.size() - 40);
                                         return bytes;
                                     }},
                      UnreadableCase{"NotNrbf", [] { return ToBytes("plain text, not a record"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A record that reaches something the serialiser refuses, the way a class that is not
// marked serialisable would be refused.
struct Unserialisable {
    int Value = 0;
    static const nrbf::ClassBinding<Unserialisable>& Binding() {
        static const nrbf::ClassBinding<Unserialisable> binding(
            "Unserialisable",
            {nrbf::MemberBinding<Unserialisable>{
                "Value", &nrbf::Codec<std::int32_t>::Schema(),
                [](const Unserialisable& self, nrbf::GraphBuilder&) -> nrbf::Value {
                    // Value selects the failure: a negative one throws an exception that is not a
                    // serialisation error, and zero or more throws one that is.
                    if (self.Value < 0)
                        throw std::length_error("out of memory for the graph");
                    throw nrbf::SerializationError("Type 'UnityEngine.Texture2D' is not marked as serializable.");
                },
                [](Unserialisable&, const nrbf::Value&, nrbf::GraphReader&) {}}});
        return binding;
    }
};

TEST_F(DataUtilityRecordTest, UnserialisableGraphLogsReturnsNoneAndLeavesTheOldFile) {
    auto path = folder_ / "L2dSyncData.data";
    WriteBytes(path, ToBytes("previous envelope"));

    // Value is 0 by default, which takes the SerializationError path; Serialize turns that into a
    // log line and an empty result.
    EXPECT_EQ(DataUtility::Serialize(Unserialisable{}), std::nullopt);
    EXPECT_THROW(Save(path, Unserialisable{}), std::invalid_argument);

    // Two equal lines are expected, one from the direct Serialize call and one from the call
    // inside Save.
    std::vector<std::string> expected(2, "Failed to serialize.Reason:Type 'UnityEngine.Texture2D' is not marked as serializable.");
    EXPECT_EQ(log_.ErrorLines(), expected);
    EXPECT_EQ(ReadBytes(path), ToBytes("previous envelope"));
}

TEST_F(DataUtilityRecordTest, OtherSerialiseFailuresPassThroughUnlogged) {
    // With -1 the exception is std::length_error, which Serialize neither logs nor turns into an
    // empty result.
    EXPECT_THROW(DataUtility::Serialize(Unserialisable{-1}), std::length_error);
    EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace app
