/*
 * Checks the loaders that turn JSON files into the texture, voice and placement tables. The first
 * tests read files from the source tree and compare the loaded rows, media and presets with known
 * values. A row whose image is missing is kept and logged, whereas a malformed table must throw
 * TableLoadError. The malformed cases are rows of one array: each gives a loader, a file text and
 * a piece of the expected message, and a single parameterised test runs them all.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../storage/TempFolder.h"
#include "app/character/CharacterTableLoader.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture2D.h"

namespace app {
namespace {

// Built from a path the build defines, so the tests do not depend on the working directory.
const std::filesystem::path DataDir = std::filesystem::path(TOBRIN_SOURCE_DIR) / "tests/app/character/data";

TEST(CharacterTableLoader, TextureTableGivesEachTextureByItsName) {
    Live2dTextureResConfig table = CharacterTableLoader::LoadTextureResConfig(DataDir / "textures.json");
    ASSERT_EQ(table.Cfg.size(), 2u);
    // Loading fills Cfg only; names can be looked up once Init has built the map.
    EXPECT_EQ(table.GetTex("hair_front_02"), nullptr) << "no map before Init";
    table.Init();
    const auto hair = table.GetTex("hair_front_02");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->width(), 2);
    EXPECT_EQ(hair->height(), 3);
    // The far corner of the 2 by 3 image: x runs from 0 to 1 and y from 0 to 2.
    EXPECT_EQ(hair->GetPixel32(1, 2), (engine::Color32{200, 40, 90, 255}));
    // The name is matched whole, with its non-ASCII characters and its .png ending.
    const auto eye = table.GetTex("眼睛-eye_blue.png");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->width(), 4);
    EXPECT_EQ(table.GetTex("hair_front_03"), nullptr);
    EXPECT_EQ(table.GetTex(""), nullptr);
}

TEST(CharacterTableLoader, VoiceTableKeepsEveryLineInOrderWithItsDefaults) {
    Live2dAudioConfig table = CharacterTableLoader::LoadAudioConfig(DataDir / "voice.json");
    ASSERT_EQ(table.Cfg.size(), 3u);
    const AudioData& hello = *table.Cfg[0];
    EXPECT_EQ(hello.FileName, "tap_hello");
    EXPECT_EQ(hello.AnimStateName, "Smile");
    EXPECT_EQ(hello.Content, "你好呀！");
    EXPECT_EQ(hello.Duration, 2.5f);
    const AudioData& stretch = *table.Cfg[1];
    EXPECT_EQ(stretch.AnimStateName, "");
    EXPECT_EQ(stretch.Content, "");
    EXPECT_EQ(stretch.Duration, 1.25f);
    EXPECT_EQ(table.Cfg[2]->Duration, 0.0f);
    EXPECT_EQ(table.Cfg[2]->Content, "早上好");
    // 2205 and 4410 frames at 22050 Hz.
    ASSERT_TRUE(hello.Clip && stretch.Clip);
    // The tolerance of 0.005 s is about 110 frames at 22050 Hz, far less than the 2205 frames by
    // which the two clips differ.
    EXPECT_NEAR(hello.Clip->length(), 0.1, 0.005);
    EXPECT_NEAR(stretch.Clip->length(), 0.2, 0.005);
    table.Init();
    // Compares pointers: the lookup must hand out the row's own clip, not a second copy of it.
    EXPECT_EQ(table.QueryClip("notion_morning"), table.Cfg[2]->Clip);
}

TEST(CharacterTableLoader, PlacementTableFillsEveryPreset) {
    const Live2dPosStateConfig table = CharacterTableLoader::LoadPosStateConfig(DataDir / "placements.json");
    EXPECT_EQ(table.CenterPos.LocalPos, engine::Vector3(0, -0.5f, 0));
    EXPECT_EQ(table.CornerPos.LocalPos, engine::Vector3(2.25f, -3.5f, 0));
    EXPECT_EQ(table.CornerPos.LocalScale, 0.4f);
    EXPECT_EQ(table.SWFacePos.LocalScale, 2.5f);
    EXPECT_EQ(table.SWUpBodyPos.LocalScale, 1.75f);
    EXPECT_EQ(table.SWBottomBodyPos.LocalPos, engine::Vector3(0, 1.5f, 0));
    EXPECT_EQ(table.SWGlobalPos.LocalScale, 0.9f);
    EXPECT_EQ(table.HidePos.LocalPos, engine::Vector3(0, -20, 0));
}

TEST(CharacterTableLoader, EntryWhoseFileIsMissingIsKeptWithoutItAndLogged) {
    testing::TempFolder folder;
    // Only the table is written, never the image it names, so the table itself is well formed and
    // just the texture fails to load.
    std::ofstream(folder / "textures.json") << R"({"Cfg": [{"FileName": "gone", "Tex": "gone.png"}]})";
    // Must exist before the load, because that is when the error is logged.
    engine::LogCapture log;
    Live2dTextureResConfig table = CharacterTableLoader::LoadTextureResConfig(folder / "textures.json");
    table.Init();
    ASSERT_EQ(table.Cfg.size(), 1u);
    EXPECT_EQ(table.GetTex("gone"), nullptr);
    EXPECT_EQ(log.ErrorLines().size(), 1u);
    EXPECT_TRUE(log.Contains("gone.png"));
}

enum class Kind { Textures, Voice, Placements };

// One malformed table: which loader reads it, what the file holds, and a part of the message the
// error must contain.
struct BadTable {
    const char* name;
    Kind kind;
    const char* text;  // null: no file at all
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadTable& table, std::ostream* out) { *out << table.name; }

// Six of the seven presets, all valid and without the outer braces, so that a case can add its own
// HidePos or leave it out.
const char* const SomePresets =
    R"("CenterPos": {"LocalPos": [0, 0, 0], "LocalScale": 1}, "CornerPos": {"LocalPos": [0, 0, 0], "LocalScale": 1},
       "SWFacePos": {"LocalPos": [0, 0, 0], "LocalScale": 1}, "SWUpBodyPos": {"LocalPos": [0, 0, 0], "LocalScale": 1},
       "SWBottomBodyPos": {"LocalPos": [0, 0, 0], "LocalScale": 1}, "SWGlobalPos": {"LocalPos": [0, 0, 0], "LocalScale": 1})";

std::string Placements(const std::string& hidePos) { return std::string("{") + SomePresets + ", \"HidePos\": " + hidePos + "}"; }

// BadTables keeps c_str() pointers into this string and the three after it. They must therefore
// stay named objects that live as long as the array, and be defined above it, since initialisation
// within a source file follows the order of definition.
const std::string MissingHidePos = std::string("{") + SomePresets + "}";
const std::string HideWithTwoNumbers = Placements(R"({"LocalPos": [0, 1], "LocalScale": 1})");
const std::string HideWithTextScale = Placements(R"({"LocalPos": [0, 1, 2], "LocalScale": "big"})");
const std::string HideWithExtraKey = Placements(R"({"LocalPos": [0, 1, 2], "LocalScale": 1, "Rotation": 0})");

// Give each row one flaw, or the message could come from a different check than the one meant.
// Indexes in the messages count from 0, so the repeated name in the second row is reported at
// Cfg[1]. The images and clips named here are not created in the test's folder; the flaw in the
// table must be what gets reported.
const BadTable BadTables[] = {
    {"NoFile", Kind::Textures, nullptr, "cannot be opened"},
    {"NotJson", Kind::Voice, "{\"Cfg\": [", "parse error"},
    {"RootIsAList", Kind::Textures, "[]", "expected an object"},
    {"NoCfg", Kind::Voice, "{}", "missing \"Cfg\""},
    {"CfgIsNotAList", Kind::Textures, R"({"Cfg": {}})", "\"Cfg\" must be a list"},
    {"EntryIsNotAnObject", Kind::Voice, R"({"Cfg": ["tap"]})", "Cfg[0]: expected an object"},
    {"EntryWithoutName", Kind::Textures, R"({"Cfg": [{"Tex": "a.png"}]})", "Cfg[0]: missing \"FileName\""},
    {"NameIsANumber", Kind::Voice, R"({"Cfg": [{"FileName": 3, "Clip": "a.wav"}]})", "\"FileName\" must be a string"},
    {"RepeatedName", Kind::Textures,
     R"({"Cfg": [{"FileName": "a", "Tex": "a.png"}, {"FileName": "a", "Tex": "b.png"}]})",
     "Cfg[1]: FileName \"a\" is already in the table"},
    {"MisspeltKey", Kind::Voice, R"({"Cfg": [{"FileName": "a", "Clip": "a.wav", "Duraton": 1}]})",
     "unknown key \"Duraton\""},
    {"DurationIsText", Kind::Voice, R"({"Cfg": [{"FileName": "a", "Clip": "a.wav", "Duration": "1"}]})",
     "\"Duration\" must be a number"},
    {"VoiceWithoutClip", Kind::Voice, R"({"Cfg": [{"FileName": "a"}]})", "missing \"Clip\""},
    {"PresetMissing", Kind::Placements, MissingHidePos.c_str(), "missing \"HidePos\""},
    {"PositionOfTwoNumbers", Kind::Placements, HideWithTwoNumbers.c_str(), "HidePos: \"LocalPos\" must be three numbers"},
    {"ScaleIsText", Kind::Placements, HideWithTextScale.c_str(), "HidePos: \"LocalScale\" must be a number"},
    {"PresetWithExtraKey", Kind::Placements, HideWithExtraKey.c_str(), "HidePos: unknown key \"Rotation\""},
};

class CharacterTableLoaderBadTable : public ::testing::TestWithParam<BadTable> {
protected:
    // The loaded table is dropped, as the cases are only about the exception.
    void Load(const std::filesystem::path& file) const {
        switch (GetParam().kind) {
        case Kind::Textures:
            CharacterTableLoader::LoadTextureResConfig(file);
            break;
        case Kind::Voice:
            CharacterTableLoader::LoadAudioConfig(file);
            break;
        case Kind::Placements:
            CharacterTableLoader::LoadPosStateConfig(file);
            break;
        }
    }
};

// GoogleTest uses these names as test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CharacterTableLoaderBadTable, ::testing::ValuesIn(BadTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CharacterTableLoaderBadTable, IsRefusedWithTheFileAndThePlaceNamed) {
    testing::TempFolder folder;
    const std::filesystem::path file = folder / "table.json";
    // A case without text leaves the path pointing at no file.
    if (GetParam().text != nullptr)
        std::ofstream(file) << GetParam().text;
    try {
        Load(file);
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test too.
        FAIL() << "loaded";
    } catch (const TableLoadError& error) {
        const std::string message = error.what();
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the message begins with the file's path.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace app
