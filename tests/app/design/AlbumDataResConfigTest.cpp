/*
 * Checks how a JSON table of template names is joined with registered builders and then searched
 * by name. The loading tests write a table into the fixture's folder, or name an absent one, and
 * pass it to Load with one common set of builders. Load fills three lists, one per kind of
 * template, and the lookups answer only after Init has run over them, so the tests make the calls
 * in that order. Tables that must be refused come as parameters, each with the text expected in
 * the error.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "app/design/AlbumDataResConfig.h"

namespace app {
namespace {

using testing::TempFolder;

// Builders that are only looked up here, never run.
template <typename View>
engine::Prefab<View> Unused() {
    // The throw takes the place of a return value: the lambda promises a View reference and there
    // is no view here to refer to.
    return [](engine::Transform&) -> View& { throw std::logic_error("not built in these tests"); };
}

// Has a builder for album_unlisted, a name no table here mentions, so a test can show that a
// builder alone does not make a name findable.
AlbumTemplateBuilders Builders() {
    AlbumTemplateBuilders builders;
    for (const char* name : {"album_polaroid_03", "album_grid_01", "album_unlisted"})
        builders.Albums[name] = Unused<UI_AlbumMode>();
    builders.CharaIcons["chara_corner"] = Unused<UI_CharaIcon>();
    builders.TimeWidgets["clock_round"] = Unused<UI_TimeWidget>();
    builders.TimeWidgets["clock_square"] = Unused<UI_TimeWidget>();
    return builders;
}

class TemplateTable : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& json) const {
        const auto file = folder / "album_templates.json";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before the path is handed to Load.
        std::ofstream(file) << json;
        return file;
    }

    TempFolder folder;
};

TEST_F(TemplateTable, ListsComeInFileOrderAndNamesFindTheirTemplates) {
    AlbumDataResConfig table = AlbumDataResConfig::Load(
        Write(R"({"Config": [{"FileName": "album_grid_01"}, {"FileName": "album_polaroid_03"}],
                  "CharaIconConfig": [{"FileName": "chara_corner"}],
                  "TimeWidConfig": [{"FileName": "clock_square"}, {"FileName": "clock_round"}]})"),
        Builders());
    ASSERT_EQ(table.Config.size(), 2u);
    EXPECT_EQ(table.Config[0].FileName, "album_grid_01");
    EXPECT_EQ(table.Config[1].FileName, "album_polaroid_03");
    ASSERT_EQ(table.TimeWidConfig.size(), 2u);
    // The clocks are registered as round, square but listed as square, round, so this order can
    // come neither from registration nor from sorting the names.
    EXPECT_EQ(table.TimeWidConfig[0].FileName, "clock_square");

    EXPECT_EQ(table.GetModeAsset("album_grid_01"), nullptr) << "lookups exist only after Init";
    table.Init();
    // Compares pointers: the lookup must hand out the asset its list entry holds, not an equal
    // copy.
    EXPECT_EQ(table.GetModeAsset("album_grid_01"), table.Config[0].ModeAsset);
    EXPECT_EQ(table.GetModeAsset("album_polaroid_03"), table.Config[1].ModeAsset);
    EXPECT_NE(table.Config[0].ModeAsset, table.Config[1].ModeAsset);
    EXPECT_EQ(table.GetCharaIconAsset("chara_corner"), table.CharaIconConfig[0].ModeAsset);
    EXPECT_EQ(table.GetTimeAsset("clock_round"), table.TimeWidConfig[1].ModeAsset);
    // Without this check the line above would also pass if both sides were null.
    EXPECT_NE(table.GetTimeAsset("clock_round"), nullptr);
}

TEST_F(TemplateTable, NamesNotInTheTableFindNothing) {
    AlbumDataResConfig table = AlbumDataResConfig::Load(
        Write(R"({"Config": [{"FileName": "album_grid_01"}], "CharaIconConfig": [], "TimeWidConfig": []})"),
        Builders());
    table.Init();
    EXPECT_EQ(table.GetModeAsset("album_unlisted"), nullptr);
    EXPECT_EQ(table.GetModeAsset(""), nullptr);
    // The name is in the table, but under Config; each lookup searches its own kind.
    EXPECT_EQ(table.GetTimeAsset("album_grid_01"), nullptr);
    EXPECT_EQ(table.GetCharaIconAsset("clock_round"), nullptr);
}

TEST_F(TemplateTable, InitMadeAgainFollowsTheListsAndKeepsTheFirstOfANameTwice) {
    // Filled by hand because Load refuses a repeated name (see NameTwice), so this is how Init
    // gets to meet one.
    AlbumDataResConfig table;
    const auto first = std::make_shared<const engine::Prefab<UI_AlbumMode>>(Unused<UI_AlbumMode>());
    const auto second = std::make_shared<const engine::Prefab<UI_AlbumMode>>(Unused<UI_AlbumMode>());
    table.Config = {{"album_a", first}, {"album_a", second}, {"album_b", second}};
    table.Init();
    EXPECT_EQ(table.GetModeAsset("album_a"), first);
    // Takes album_b out of the list. The second Init must forget the name, which it would not if
    // it only added to the earlier lookup.
    table.Config.pop_back();
    table.Init();
    EXPECT_EQ(table.GetModeAsset("album_b"), nullptr);
}

// One refused table: name becomes part of the test's name, and message is a piece of text that may
// stand anywhere in the error.
struct BadTable {
    const char* name;
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadTable.
void PrintTo(const BadTable& bad, std::ostream* out) { *out << bad.name; }

class BadTemplateTable : public TemplateTable, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTemplateTable, IsRefusedNamingTheFileAndThePlace) {
    const auto file = Write(GetParam().json);
    // Caught by hand because the message is checked too. Another exception type passes this
    // handler by and fails the test.
    try {
        AlbumDataResConfig::Load(file, Builders());
        FAIL() << "loaded";
    } catch (const TemplateTableError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with the path.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// Case names must be unique and use only letters, digits and underscores, as they end up in test
// names. Places count from zero, so NameTwice blames the second entry as [1]. NoBuilder uses a
// name that has an album builder but no character icon builder, which shows that builders are
// matched per list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTable,
    ::testing::Values(
        BadTable{"NotJson", "{", "parse error"},
        BadTable{"NotAnObject", "[]", "expected an object"},
        BadTable{"MissingList", R"({"Config": [], "CharaIconConfig": []})", "TimeWidConfig: missing"},
        BadTable{"ListNotAList", R"({"Config": {}, "CharaIconConfig": [], "TimeWidConfig": []})",
                 "Config: must be a list"},
        BadTable{"MisspeltKey", R"({"Config": [], "CharaIconConfig": [], "TimeWidConfig": [], "TimeWidgetConfig": []})",
                 "TimeWidgetConfig: unknown key"},
        BadTable{"EntryNotAnObject", R"({"Config": ["album_grid_01"], "CharaIconConfig": [], "TimeWidConfig": []})",
                 "Config[0]: expected an object"},
        BadTable{"EntryWithMore",
                 R"({"Config": [{"FileName": "album_grid_01", "Asset": "x"}], "CharaIconConfig": [], "TimeWidConfig": []})",
                 "Config[0]: expected an object"},
        BadTable{"NameNotAString", R"({"Config": [{"FileName": 3}], "CharaIconConfig": [], "TimeWidConfig": []})",
                 "Config[0]: \"FileName\" must be a string"},
        BadTable{"NameTwice",
                 R"({"Config": [], "CharaIconConfig": [],
                     "TimeWidConfig": [{"FileName": "clock_round"}, {"FileName": "clock_round"}]})",
                 "TimeWidConfig[1]: \"clock_round\" is already in the list"},
        BadTable{"NoBuilder",
                 R"({"Config": [], "CharaIconConfig": [{"FileName": "album_grid_01"}], "TimeWidConfig": []})",
                 "CharaIconConfig[0]: no template is built under the name \"album_grid_01\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTable, AMissingFileIsRefused) {
    // A file that is not there gives the same exception type as one with bad contents, so one
    // handler covers both.
    EXPECT_THROW(AlbumDataResConfig::Load(folder / "absent.json", Builders()), TemplateTableError);
}

}  // namespace
}  // namespace app
