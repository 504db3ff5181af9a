/*
 * Saves, loads and damages a character record in a temporary data folder, then checks the bytes,
 * the entries and the names left in the folder. RecordFolder redirects the persistent data path,
 * so SaveSyncData and LoadSyncData meet on the same file, and its fixed clock makes the name of a
 * file kept aside predictable. Tests that want lists and maps to agree go through Save(); the one
 * that wants them to differ calls RefreshData and SaveSyncData itself. The log capture beside the
 * folder shows which error lines a load wrote.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordFolder.h"
#include "app/character/Live2dSyncData.h"
#include "engine/core/AtomicFile.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Log.h"

namespace app {
namespace {

using testing::ReadBytes;
using testing::RecordFolder;
using testing::ToBytes;
using testing::WriteBytes;

// The stamp is the time RecordFolder puts on its clock, 3:04:05 UTC on 2 January 2026, so the two
// must change together.
constexpr const char* AsideName = "L2dSyncData.data.corrupt-20260102T030405Z";

std::vector<std::int32_t> Indices(const Live2dSyncData::ParamList& list) {
    std::vector<std::int32_t> indices;
    for (const auto& entry : list)
        indices.push_back(entry->Index);
    return indices;
}

std::shared_ptr<CharaArchiveData> Profile(const char* title, const char* content) {
    auto profile = std::make_shared<CharaArchiveData>();
    profile->DataGroup = std::make_shared<nrbf::List<std::shared_ptr<CharaArchiveItem>>>();
    auto item = std::make_shared<CharaArchiveItem>();
    item->TitleName = title;
    item->Content = content;
    profile->DataGroup->Add(item);
    return profile;
}

// The save path of the app: copy the maps into the lists, then write.
Bytes Save(Live2dSyncData& record) {
    record.RefreshData();
    return record.SaveSyncData();
}

class Live2dSyncDataFile : public ::testing::Test {
protected:
    // Each call reads the file into a new record; null stands for no usable record, whether the
    // file is absent or damaged.
    std::shared_ptr<Live2dSyncData> Load() { return Live2dSyncData::LoadSyncData(folder.Clock()); }

    RecordFolder folder;
    engine::LogCapture log;
};

// An absent file is told apart from a damaged one: no error is logged and nothing is put aside, so
// the folder stays empty.
TEST_F(Live2dSyncDataFile, MissingFileLoadsAsNoneWithoutALogLine) {
    EXPECT_EQ(Load(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(folder.Folder().Names().empty());
}

TEST_F(Live2dSyncDataFile, SaveClearsTheDirtyFlagAndWritesTheBytesItReturns) {
    Live2dSyncData record;
    record.Init();
    record.ArchiveData = Profile("名字", "小桃");
    record.UpdateParamGroup(2, 0.5f);
    // Set by hand, so that the check below passes only if saving clears it.
    record.IsDirty = true;
    const Bytes saved = Save(record);
    EXPECT_FALSE(record.IsDirty);
    EXPECT_EQ(ReadBytes(folder.RecordFile()), saved);
    EXPECT_EQ(folder.Folder().Names(), std::vector<std::string>{"L2dSyncData.data"}) << "no temporary left";
    const auto loaded = Load();
    ASSERT_NE(loaded, nullptr);
    // The flag is itself a field of the file, so it has to be false in the written bytes too, not
    // just in the record in memory.
    EXPECT_FALSE(loaded->IsDirty);
    EXPECT_EQ((*loaded->ArchiveData->DataGroup)[0]->Content, "小桃");
}

// Index 12 is added before 3, so a list sorted by index would fail here: the order kept is that of
// the first update.
TEST_F(Live2dSyncDataFile, EntriesKeepTheirOrderAndValuesAcrossSavesAndReloads) {
    Live2dSyncData record;
    record.Init();
    record.UpdateParamGroup(12, 0.35f);
    record.UpdateParamGroup(3, -12.5f);
    record.UpdateRendererGroup(5, engine::Color{0.1f, 0.2f, 0.3f, 0.5f});
    record.UpdateTextureGroup(9, "眼睛-eye03.png", true);
    Save(record);

    auto reloaded = Load();
    ASSERT_NE(reloaded, nullptr);
    // Init on a loaded record must keep what was read. Index 7 then joins behind 12 and 3 instead
    // of starting a new list.
    reloaded->Init();
    reloaded->UpdateParamGroup(7, 1.0f);
    Save(*reloaded);

    const auto last = Load();
    ASSERT_NE(last, nullptr);
    last->Init();
    EXPECT_EQ(Indices(*last->DataGroups), (std::vector<std::int32_t>{12, 3, 7}));
    EXPECT_EQ((*last->Cache->Find(3))->Value, -12.5f);
    const auto& colour = *last->ColorCache->Find(5);
    // The alpha of 0.5 given above is not kept in an entry, so three channels are compared.
    EXPECT_EQ((std::vector<float>{colour->R, colour->G, colour->B}), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    const auto texture = last->GetTextureGroup(9);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->TextureFileName, "眼睛-eye03.png");
    EXPECT_TRUE(texture->LoadExtra);
    EXPECT_EQ(*last->Cache->Find(12), (*last->DataGroups)[0]) << "list and map share the entry after a read";
}

// The maps in a file are not trusted: what the lists hold is what the record is.
TEST_F(Live2dSyncDataFile, MapsEqualTheListsAfterALoadWhateverTheFileHeld) {
    Live2dSyncData written;
    written.Init();
    written.UpdateParamGroup(12, 1.0f);
    written.UpdateParamGroup(3, 2.0f);
    // Copies the maps into the lists for the last time. The edits below reach the maps only, and
    // SaveSyncData is called without another refresh, so the file holds maps that disagree with
    // its lists.
    written.RefreshData();
    written.UpdateParamGroup(40, 3.0f);   // in the map only
    (*written.Cache->Find(3))->Value = 9;  // shared, so the list sees it too
    written.ColorCache->Add(6, Live2dSyncData::GetRendererData(6, engine::Color::Red()));
    written.SaveSyncData();

    const auto loaded = Load();
    ASSERT_NE(loaded, nullptr);
    loaded->Init();
    // Index 40 and colour 6 had no list entry and are gone after the load. Entry 3 has the value 9
    // because list and map pointed to the same object when it was changed.
    EXPECT_EQ(Indices(*loaded->DataGroups), (std::vector<std::int32_t>{12, 3}));
    ASSERT_EQ(loaded->Cache->Count(), 2);
    EXPECT_EQ(*loaded->Cache->Find(3), (*loaded->DataGroups)[1]);
    EXPECT_EQ((*loaded->DataGroups)[1]->Value, 9.0f);
    EXPECT_EQ(loaded->Cache->Find(40), nullptr);
    EXPECT_EQ(loaded->ColorCache->Count(), 0);
}

// This static writer takes bytes as they come: it neither checks nor wraps them, and returns what
// it stored.
TEST_F(Live2dSyncDataFile, ReadyMadeBytesAreStoredUnchanged) {
    const Bytes bytes = ToBytes("not even an envelope");
    EXPECT_EQ(Live2dSyncData::SaveToPersistentDataPath(bytes), bytes);
    EXPECT_EQ(ReadBytes(folder.RecordFile()), bytes);
}

TEST_F(Live2dSyncDataFile, FailedWriteKeepsTheDirtyFlagAndWhatIsOnDisk) {
    std::filesystem::create_directory(folder.RecordFile());  // a path no file can replace
    Live2dSyncData record;
    record.Init();
    record.IsDirty = true;
    // The bytes for the file carry a cleared flag, yet the record in memory must still be dirty
    // when the write throws, or the unsaved change would look saved.
    EXPECT_THROW(Save(record), engine::FileWriteError);
    EXPECT_TRUE(record.IsDirty) << "the change is still unsaved";
    EXPECT_TRUE(std::filesystem::is_directory(folder.RecordFile()));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct DamagedFile {
    const char* name;
    Bytes bytes;
    bool serialiserLogs;  // whether the envelope logs its own error line first
};

// GoogleTest finds this by argument lookup; without it a failure would print the struct as raw
// bytes.
void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }

Bytes ValidEnvelope() {
    Live2dSyncData record;
    record.Init();
    return DataUtility::Compress(DataUtility::Serialize(record));
}

// Takes a copy and keeps its first half: the gzip header is still there, but the end of the stream
// is lost.
Bytes Truncated(Bytes bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// The cases fail at different stages. The first three never give a complete stream to decode, the
// fourth unpacks but is refused by the serialiser, and the last decodes well but has a
// CharaArchiveData at its root.
std::vector<DamagedFile> DamagedFiles() {
    CharaArchiveData otherRoot;
    return {
        {"Empty", {}, false},
        {"NotGzip", ToBytes("L2dSyncData"), false},
        {"TruncatedGzip", Truncated(ValidEnvelope()), false},
        {"GzipOfAnythingElse", DataUtility::Compress(ToBytes("plain text, no stream")), true},
        {"EnvelopeOfAnotherRootClass", DataUtility::Compress(DataUtility::Serialize(otherRoot)), false},
    };
}

class Live2dSyncDataDamagedFile : public Live2dSyncDataFile, public ::testing::WithParamInterface<DamagedFile> {};

INSTANTIATE_TEST_SUITE_P(Cases, Live2dSyncDataDamagedFile, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's damaged file must survive: it is kept aside, and the new record's first save
// goes to the usual name.
TEST_P(Live2dSyncDataDamagedFile, IsKeptAsideAndLoadsAsNone) {
    WriteBytes(folder.RecordFile(), GetParam().bytes);
    EXPECT_EQ(Load(), nullptr);
    // A single name in the folder shows that the file was moved, not copied.
    EXPECT_EQ(folder.Folder().Names(), std::vector<std::string>{AsideName});
    EXPECT_EQ(ReadBytes(folder.Folder() / AsideName), GetParam().bytes);

    const auto errors = log.ErrorLines();
    ASSERT_EQ(errors.size(), GetParam().serialiserLogs ? 2u : 1u);
    if (GetParam().serialiserLogs) {
        // rfind with position 0 looks only at the start of the text, so the result is 0 for a
        // matching prefix and npos otherwise.
        EXPECT_EQ(errors[0].rfind("Failed to Deserialize.Reason:", 0), 0u) << errors[0];
    }
    const std::string expected = "Damaged character record moved to " + (folder.Folder() / AsideName).string() + ".Reason:";
    EXPECT_EQ(errors.back().rfind(expected, 0), 0u) << errors.back();

    Live2dSyncData fresh;
    fresh.Init();
    Save(fresh);
    EXPECT_EQ(ReadBytes(folder.Folder() / AsideName), GetParam().bytes);
    EXPECT_NE(Load(), nullptr);
}

// The clock stands still between the two loads, so both files ask for the same name; the second
// gets the suffix -2 and the first is not overwritten.
TEST_F(Live2dSyncDataFile, SecondDamagedFileInTheSameSecondIsKeptBesideTheFirst) {
    WriteBytes(folder.RecordFile(), ToBytes("first"));
    EXPECT_EQ(Load(), nullptr);
    WriteBytes(folder.RecordFile(), ToBytes("second"));
    EXPECT_EQ(Load(), nullptr);
    EXPECT_EQ(ReadBytes(folder.Folder() / AsideName), ToBytes("first"));
    EXPECT_EQ(ReadBytes(folder.Folder() / (std::string(AsideName) + "-2")), ToBytes("second"));
}

}  // namespace
}  // namespace app
