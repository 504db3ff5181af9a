/*
 * Checks what comes back when a design set is read from a file that is absent, valid or damaged.
 * Where no set can be read, LoadFromFile gives null and LoadOrCreate gives an empty set. A damaged
 * file is also renamed with a time stamp taken from the clock passed in, so the tests hold that
 * clock still and compare the folder's names, the moved bytes and the log.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "app/design/AlbumModeConfigs.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace app {
namespace {

using testing::TempFolder;

class DesignFile : public ::testing::Test {
protected:
    DesignFile() : clock("UTC") {
        // A fixed time makes the stamp in the new file name predictable: hour 3, minute 4 and
        // second 5 come out as 030405Z.
        clock.SetUtc(date::sys_days{date::year{2026} / 1 / 2} + std::chrono::hours{3} + std::chrono::minutes{4} +
                     std::chrono::seconds{5});
    }

    std::filesystem::path File() const { return folder / "AlbumModeGroupData.data"; }

    TempFolder folder;
    engine::ManualClock clock;
};

TEST_F(DesignFile, NoFileGivesNoneQuietlyAndAFreshEmptySet) {
    // Has to exist before the loads, or lines they log would be missed.
    engine::LogCapture log;
    EXPECT_EQ(AlbumModeConfigs::LoadFromFile(File(), clock), nullptr);
    const auto set = AlbumModeConfigs::LoadOrCreate(File(), clock);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->AllModeDatas->Count(), 0);
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    EXPECT_NE(set->ConfigMap, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // LoadOrCreate does not write the new empty set to disk; the folder stays empty until
    // something is saved.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

TEST_F(DesignFile, ASavedSetComesBackWithItsMapRebuilt) {
    auto set = AlbumModeConfigs::CreateEmpty();
    auto design = std::make_shared<AlbumModeGroup>();
    design->ModeFileName = "album_a";
    design->InitWithData(1);
    set->AddAlbumModeGroup(design);
    set->SetCurMode(design);
    set->SaveToFile(File());

    const auto loaded = AlbumModeConfigs::LoadOrCreate(File(), clock);
    ASSERT_EQ(loaded->AllModeDatas->Count(), 1);
    EXPECT_EQ(loaded->CurModeGroupIndex, 0);
    // Pointer equality: the rebuilt map must lead to the very design in the list, since edits to a
    // second copy would not show in it.
    EXPECT_EQ(loaded->QueryAlbumModeGroup("album_a"), (*loaded->AllModeDatas)[0]);
    EXPECT_EQ(loaded->GetCurSelectAlbumMode()->DataGroup->Count(), 1);
}

struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

std::vector<Damage> Damages() {
    const Bytes valid = DataUtility::Compress(DataUtility::Serialize(*AlbumModeConfigs::CreateEmpty()));
    // Half of a valid file, as an interrupted write might leave it.
    const Bytes truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
    AlbumModeGroup design;
    design.ModeFileName = "album_a";
    // Decompresses and parses as a record, but its root is a single design instead of a set, so
    // only a check of the root's type can reject it.
    const Bytes otherRoot = DataUtility::Compress(DataUtility::Serialize(design));
    return {{"Empty", {}},
            {"NotGzip", testing::ToBytes("not a record")},
            {"Truncated", truncated},
            {"GzipOfGarbage", DataUtility::Compress(testing::ToBytes("garbage inside"))},
            {"AnotherRoot", otherRoot}};
}

class DamagedDesignFile : public DesignFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDesignFile, IsMovedAsideAndTheSetStartsEmpty) {
    testing::WriteBytes(File(), GetParam().bytes);
    engine::LogCapture log;
    const auto set = AlbumModeConfigs::LoadOrCreate(File(), clock);
    EXPECT_EQ(set->AllModeDatas->Count(), 0);
    EXPECT_EQ(set->CurModeGroupIndex, -1);
    const std::string aside = "AlbumModeGroupData.data.corrupt-20260102T030405Z";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{aside});
    // The damaged bytes must survive the move unchanged.
    EXPECT_EQ(testing::ReadBytes(folder / aside), GetParam().bytes);
    const auto errors = log.ErrorLines();
    ASSERT_FALSE(errors.empty());
    // Only the start is compared, because the reason that follows differs from case to case.
    EXPECT_EQ(errors.back().rfind("Damaged design file moved to " + (folder / aside).string() + ".Reason:", 0), 0u)
        << errors.back();
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDesignFile, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignFile, ASecondDamagedFileInTheSameSecondIsKeptBesideTheFirst) {
    // Errors are expected here and would clutter the output. The switch is a static call, so it is
    // turned back on below for the tests that follow.
    engine::Log::SetEchoToStderr(false);
    for (int move = 0; move < 2; ++move) {
        testing::WriteBytes(File(), testing::ToBytes(move == 0 ? "first" : "second"));
        EXPECT_EQ(AlbumModeConfigs::LoadFromFile(File(), clock), nullptr);
    }
    engine::Log::SetEchoToStderr(true);
    const std::string aside = "AlbumModeGroupData.data.corrupt-20260102T030405Z";
    // Both moves get the same stamp; the second takes the suffix -2 instead of overwriting the
    // first.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{aside, aside + "-2"}));
    EXPECT_EQ(testing::ReadBytes(folder / aside), testing::ToBytes("first"));
    EXPECT_EQ(testing::ReadBytes(folder / (aside + "-2")), testing::ToBytes("second"));
}

}  // namespace
}  // namespace app
