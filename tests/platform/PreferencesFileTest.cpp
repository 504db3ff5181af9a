/*
 * Tests the preferences store against real files in a temporary folder. A new store on the same
 * folder stands for the next run of the program, so what one store wrote is checked through
 * another or by parsing the file. Inode numbers show whether the file was replaced or left alone.
 * A hand-set clock fixes the name given to a damaged file, and the captured log shows what was
 * reported.
 */
#include <date/date.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../app/storage/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/DesktopPreferences.h"

namespace platform {
namespace {

using app::testing::TempFolder;
using namespace std::chrono_literals;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A file renamed into place brings its own inode, while rewriting in place keeps the old one;
// comparing two numbers tells them apart.
ino_t InodeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

class PreferencesFile : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder / DesktopPreferences::FileName; }
    DesktopPreferences Open() const { return DesktopPreferences(folder.Path(), clock); }

    TempFolder folder;
    // 2026-12-23 03:44:06 UTC: the time a damaged file is named by.
    engine::ManualClock clock{"UTC", date::sys_days{date::year{2026} / 12 / 23} + 3h + 44min + 6s};
    // The clock's 03:44:06 UTC appears as T034406Z, to the second and without colons.
    static constexpr const char* AsideName = "preferences.json.corrupt-20261223T034406Z";
};

TEST_F(PreferencesFile, KeysSurviveIntoTheNextRunAndDeletesToo) {
    {
        DesktopPreferences prefs = Open();
        prefs.SetInt("FirstOpen", 1);
        // Non-ASCII text, quotes and a line break must all come through the JSON escaping
        // unchanged.
        prefs.SetString("OwnerName", "小明 \"引号\"\n第二行");
        prefs.SetInt("ReadLetter", 1);
        prefs.DeleteKey("ReadLetter");
    }
    DesktopPreferences next = Open();
    EXPECT_EQ(next.GetInt("FirstOpen"), 1);
    EXPECT_EQ(next.GetString("OwnerName"), "小明 \"引号\"\n第二行");
    EXPECT_FALSE(next.HasKey("ReadLetter"));
}

TEST_F(PreferencesFile, ReadingMakesNoFileAndTheFirstWriteMakesTheFolder) {
    // Two levels are absent, so the first write has to create both.
    const std::filesystem::path nested = folder / "config" / "tobrin";
    DesktopPreferences prefs(nested, clock);
    EXPECT_FALSE(prefs.HasKey("FirstOpen"));
    EXPECT_FALSE(std::filesystem::exists(nested));

    prefs.SetInt("FirstOpen", 1);
    EXPECT_EQ(nlohmann::json::parse(ReadText(nested / "preferences.json")),
              nlohmann::json({{"FirstOpen", 1}}));
}

TEST_F(PreferencesFile, EveryWriteReplacesTheFileInsteadOfRewritingIt) {
    DesktopPreferences prefs = Open();
    prefs.SetInt("FirstOpen", 1);
    const std::string before = ReadText(File());
    // A reader holding the old file keeps seeing all of it while the new one is written.
    std::filesystem::create_hard_link(File(), folder / "held");
    // The extra link keeps the old inode in use, so its number cannot be handed to the new file
    // and make the two look the same.
    const ino_t oldInode = InodeOf(File());

    prefs.SetString("OwnerName", "A");

    EXPECT_NE(InodeOf(File()), oldInode);
    EXPECT_EQ(ReadText(folder / "held"), before);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())),
              nlohmann::json({{"FirstOpen", 1}, {"OwnerName", "A"}}));
    // Also shows that no temporary file is left behind by the write.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"held", "preferences.json"}));
}

TEST_F(PreferencesFile, DeletingAnAbsentKeyLeavesTheFileAlone) {
    DesktopPreferences prefs = Open();
    prefs.SetInt("FirstOpen", 1);
    const ino_t inode = InodeOf(File());

    prefs.DeleteKey("NeverSet");

    EXPECT_EQ(InodeOf(File()), inode);
}

TEST_F(PreferencesFile, AWriteThatCannotReachTheDiskIsLoggedAndHoldsForThisRun) {
    // A plain file in place of a parent folder makes creating the folder fail for root too, which
    // taking away permissions would not.
    WriteText(folder / "not-a-folder", "x");
    DesktopPreferences prefs(folder / "not-a-folder" / "tobrin", clock);
    engine::LogCapture log;

    prefs.SetInt("FirstOpen", 1);

    EXPECT_EQ(prefs.GetInt("FirstOpen"), 1);
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find("Preferences not saved"), std::string::npos) << log.ErrorLines()[0];
}

struct DamagedCase {
    const char* name;
    // A std::string and not a C string, since one case consists of zero bytes.
    std::string text;
};

class DamagedPreferencesFile : public PreferencesFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPreferencesFile, IsMovedAsideLoggedAndTheStoreStartsAsOnFirstUse) {
    WriteText(File(), GetParam().text);
    // Capturing starts before Open, because the damage is reported while the store is being
    // opened.
    engine::LogCapture log;

    DesktopPreferences prefs = Open();

    EXPECT_FALSE(prefs.HasKey("FirstOpen"));
    // The damaged file is renamed and not copied: its old name is gone until the next write.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{AsideName});
    EXPECT_EQ(ReadText(folder / AsideName), GetParam().text);
    ASSERT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_NE(log.ErrorLines()[0].find(AsideName), std::string::npos) << log.ErrorLines()[0];

    prefs.SetInt("FirstOpen", 1);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"FirstOpen", 1}}));
    EXPECT_EQ(ReadText(folder / AsideName), GetParam().text);
}

// The first five do not parse as one JSON text; TrailingGarbage even begins with a valid object,
// so reading must go on to the end. The last two are valid JSON but not objects, and count as
// damaged as well.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedPreferencesFile,
                         ::testing::Values(DamagedCase{"Empty", ""},
                                           DamagedCase{"CutShort", "{\"FirstOpen\": 1, \"OwnerName\": \"A"},
                                           DamagedCase{"NotJson", "FirstOpen=1\n"},
                                           DamagedCase{"TrailingGarbage", "{\"FirstOpen\": 1} x"},
                                           DamagedCase{"BinaryZeros", std::string(8, '\0')},
                                           DamagedCase{"AnArray", "[1, 2]"},
                                           DamagedCase{"AString", "\"FirstOpen\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFile, ASecondDamagedFileInTheSameSecondKeepsTheFirstOneAside) {
    WriteText(File(), "first {");
    // The unnamed store is gone at the end of the statement; opening alone moves the file aside,
    // with no read or write of a key.
    Open();
    WriteText(File(), "second {");

    Open();

    EXPECT_EQ(ReadText(folder / AsideName), "first {");
    // The clock stands still, so both files would get the same name; the second gets a suffix and
    // does not overwrite the first.
    EXPECT_EQ(ReadText(folder / (std::string(AsideName) + "-2")), "second {");
}

TEST_F(PreferencesFile, EntriesOfOtherTypesReadAsAbsentAndSurviveTheNextWrite) {
    // Each entry misses what some getter needs. 3000000000 is above the 32-bit maximum of
    // 2147483647, its negative is below the minimum, and 18446744073709551615 does not fit a
    // signed 64-bit integer either.
    const nlohmann::json stored = {
        {"FirstOpen", "1"},       {"ReadLetter", 1.5},         {"OwnerName", 7},
        {"Flag", true},           {"Nothing", nullptr},        {"List", {1, 2}},
        {"TooBig", 3000000000LL}, {"TooSmall", -3000000000LL}, {"Huge", 18446744073709551615ULL},
        {"Negative", -5}};
    WriteText(File(), stored.dump());

    DesktopPreferences prefs = Open();

    for (const char* key :
         {"FirstOpen", "ReadLetter", "Flag", "Nothing", "List", "TooBig", "TooSmall", "Huge"}) {
        // The key is there although its value cannot be read as an int: HasKey asks about
        // presence, not type.
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key), std::nullopt) << key;
    }
    EXPECT_EQ(prefs.GetString("OwnerName"), std::nullopt);
    // The same entry is absent to one getter and present to the other; nothing is converted
    // between text and number.
    EXPECT_EQ(prefs.GetInt("OwnerName"), 7);
    EXPECT_EQ(prefs.GetString("FirstOpen"), "1");
    EXPECT_EQ(prefs.GetInt("Negative"), -5);

    prefs.SetInt("FirstPermission", 1);
    // The whole file is compared, so a write must carry along the entries it could not read, with
    // their types and values unchanged.
    nlohmann::json expected = stored;
    expected["FirstPermission"] = 1;
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), expected);
}

}  // namespace
}  // namespace platform
