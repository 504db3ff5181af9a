/*
 * Checks the character's tables, voice files and act cues against the model they are used with.
 * CharacterTableLoader reads the tables from TablesDir, and Init runs on a config before anything
 * is looked up in it by name. The fixture supplies a loaded character, whose animator, renderer
 * and root transform give the facts to compare with: motion names, texture pixels and the bounds
 * of parts. The placement tests apply a preset to the root and work out by arithmetic where the
 * part lands in the camera's view.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CharacterAssets.h"
#include "app/character/CharacterTableLoader.h"
#include "charmodel/Model.h"
#include "charmodel/MotionAnimator.h"
#include "charmodel/RenderController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture2D.h"

namespace tobrin::assets {
namespace {

using app::CharacterTableLoader;

// A table with names must hold as many lines as names; with an empty list only the general checks
// apply.
struct VoiceTable {
    const char* file;
    std::vector<std::string> names;  // the lines the app asks for by name; empty: any
};

// Two tests walk this list. A table left out goes unchecked, and a clip in VoicesDir that only it
// names makes EveryVoiceFileBelongsToALine fail.
const std::vector<VoiceTable> VoiceTables = {
    {"interact.json", {}},
    {"break.json", {}},
    {"notion.json", {}},
    {"special.json", {"BatterylessData", "MorningData", "longTimeNoSeeData", "WelcomeClip", "FirstLookClip"}},
};

// Lines a tap plays: each opens a bubble and cross-fades to a motion.
std::vector<std::shared_ptr<app::AudioData>> TapLines() {
    std::vector<std::shared_ptr<app::AudioData>> lines;
    for (const char* file : {"interact.json", "break.json"}) {
        const app::Live2dAudioConfig table = CharacterTableLoader::LoadAudioConfig(TablesDir / file);
        // The copied pointers share ownership of the lines, so these outlive the table, which ends
        // with this pass of the loop.
        lines.insert(lines.end(), table.Cfg.begin(), table.Cfg.end());
    }
    app::Live2dAudioConfig special = CharacterTableLoader::LoadAudioConfig(TablesDir / "special.json");
    special.Init();
    // A name that is not found is skipped without a word here, but the line count in
    // TapLinesNameAMotionAndOutlastTheirVoice then comes out short.
    for (const char* name : {"BatterylessData", "MorningData", "longTimeNoSeeData"})
        if (const auto line = special.QueryData(name)) lines.push_back(line);
    return lines;
}

// gtest builds a new fixture for each test, so a preset that one test applies to the root cannot
// carry over into the next.
class CharacterTables : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the model,
    // animator and renderer without checking the root again.
    void SetUp() override { ASSERT_NE(character.root(), nullptr) << "the model file was refused"; }

    LoadedCharacter character;
};

TEST_F(CharacterTables, EveryVoiceLineLoadsWithItsClip) {
    for (const VoiceTable& table : VoiceTables) {
        // Created before the load and anew for each table, so the errors it holds belong to this
        // table.
        engine::LogCapture log;
        app::Live2dAudioConfig config = CharacterTableLoader::LoadAudioConfig(TablesDir / table.file);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(log.ErrorLines().empty()) << table.file << ": " << log.ErrorLines().front();
        EXPECT_GE(config.Cfg.size(), 3u) << table.file;
        config.Init();
        for (const auto& line : config.Cfg) {
            // ASSERT rather than EXPECT, because the next line dereferences the clip. It ends the
            // whole test, so later lines and tables are not looked at.
            ASSERT_NE(line->Clip, nullptr) << table.file << " " << line->FileName;
            EXPECT_GT(line->Clip->length(), 0.5) << line->FileName;
            EXPECT_FALSE(line->Content.empty()) << line->FileName << ": the voice is spoken from its text";
        }
        for (const std::string& name : table.names) EXPECT_NE(config.QueryData(name), nullptr) << table.file << " " << name;
        if (!table.names.empty()) {
            // Together with the lookups above this rules out extra lines: special.json names five,
            // so a sixth line fails here.
            EXPECT_EQ(config.Cfg.size(), table.names.size()) << table.file;
        }
    }
}

// A tap line holds taps off and keeps its bubble for Duration: its voice must have ended by then,
// and its motion must be one the model has.
TEST_F(CharacterTables, TapLinesNameAMotionAndOutlastTheirVoice) {
    const auto lines = TapLines();
    // Only the total of 13 is compared, so moving a line from interact.json to break.json still
    // passes, while adding or losing one does not.
    EXPECT_EQ(lines.size(), 6u + 4u + 3u);
    for (const auto& line : lines) {
        EXPECT_TRUE(character.animator().HasState(line->AnimStateName)) << line->FileName << ": " << line->AnimStateName;
        EXPECT_GE(line->Duration, 2.0f) << line->FileName;
        EXPECT_LE(line->Duration, 4.0f) << line->FileName;
        ASSERT_NE(line->Clip, nullptr) << line->FileName;
        // With Duration held to 4 above, this also limits the clip. One of length 4.5 fails here
        // with Duration 4, and fails the upper limit with Duration 5.
        EXPECT_GE(line->Duration, line->Clip->length()) << line->FileName;
    }
}

// A clip left behind by a renamed line would ship unused.
TEST(CharacterVoices, EveryVoiceFileBelongsToALine) {
    // Both sides go through weakly_canonical, so a clip path with ".." in it compares equal to the
    // path the directory walk gives. It also accepts paths that do not exist, so a missing clip
    // does not throw here.
    std::set<std::filesystem::path> referenced;
    for (const VoiceTable& table : VoiceTables) {
        // The raw JSON is read because Clip is still a path there, relative to TablesDir.
        const nlohmann::json lines = ReadJson(TablesDir / table.file);
        for (const auto& line : lines["Cfg"])
            referenced.insert(std::filesystem::weakly_canonical(TablesDir / line["Clip"].get<std::string>()));
    }
    // The walk does not descend: a subfolder counts as an entry of its own and fails unless a line
    // names it.
    for (const auto& entry : std::filesystem::directory_iterator(VoicesDir))
        EXPECT_TRUE(referenced.contains(std::filesystem::weakly_canonical(entry.path()))) << entry.path();
}

TEST_F(CharacterTables, TextureTableHoldsEveryTextureOfTheModel) {
    engine::LogCapture log;
    app::Live2dTextureResConfig textures = CharacterTableLoader::LoadTextureResConfig(TablesDir / "textures.json");
    EXPECT_TRUE(log.ErrorLines().empty()) << log.ErrorLines().front();
    textures.Init();
    for (const auto& entry : textures.Cfg) EXPECT_NE(entry->Tex, nullptr) << entry->FileName;
    for (const charmodel::Drawable& drawable : character.model().drawables()) {
        // Panels and records name a texture by its file's stem ("hair_front_02").
        const std::string name = std::filesystem::path(drawable.texturePath).stem().string();
        const auto texture = textures.GetTex(name);
        ASSERT_NE(texture, nullptr) << drawable.id << " has no entry \"" << name << "\"";
        const int index = character.model().DrawableIndex(drawable.id);
        // Renderers stand in the order of the drawables, so the drawable's index finds its
        // renderer.
        const auto& own = character.renderer().renderers()[index].mainTexture;
        EXPECT_EQ(texture->width(), own->width()) << name;
        EXPECT_EQ(texture->height(), own->height()) << name;
        // One pixel from the middle stands for the picture. It tells apart two swapped files of
        // equal size, provided they differ there.
        EXPECT_EQ(texture->GetPixel32(texture->width() / 2, texture->height() / 2),
                  own->GetPixel32(own->width() / 2, own->height() / 2))
            << name;
    }
}

// The character camera shows ten model units from the bottom of the 720 x 1560 canvas to its top,
// centred on the models' root.
constexpr float ViewHalfHeight = 5, ViewHalfWidth = ViewHalfHeight * 720 / 1560;

TEST_F(CharacterTables, HidePlacementPutsTheWholeFigureOutOfView) {
    const app::Live2dPosStateConfig presets = CharacterTableLoader::LoadPosStateConfig(TablesDir / "placements.json");
    const engine::Rect figure = character.VisibleBounds();
    // A figure with hardly any height would leave the view too easily, so the test stops unless
    // there is a real one to hide.
    ASSERT_GT(figure.height, 4.0f);
    engine::Transform& placed = character.root()->transform();
    presets.ApplyData(app::Live2dPosState::Hide, placed);
    // The x scale is used for both axes, so the sums below hold for presets that scale evenly.
    const float scale = placed.localScale.x;
    // A point p of the figure lands at position + p * scale. With position -4, scale 0.5 and a
    // figure from x -1 to 1, left is -4.5 and right -3.5, beyond the view's left edge at about
    // -2.31.
    const float left = placed.localPosition.x + figure.x * scale, right = left + figure.width * scale;
    const float bottom = placed.localPosition.y + figure.y * scale, top = bottom + figure.height * scale;
    // Lying wholly past one edge is enough; the figure may still overlap the view's range on the
    // other axis.
    EXPECT_TRUE(top < -ViewHalfHeight || bottom > ViewHalfHeight || right < -ViewHalfWidth || left > ViewHalfWidth);
}

// A minimumHeight of 0 asks nothing about size, only that the part lies inside the view.
struct FocusCase {
    app::Live2dPosState state;
    std::string part;
    float minimumHeight;  // model units in view: a focus placement zooms in on its part
};

// Each focus placement brings its part whole and large into view, the whole-figure placements all of it.
TEST_F(CharacterTables, FocusPlacementsShowTheirPartWhole) {
    const app::Live2dPosStateConfig presets = CharacterTableLoader::LoadPosStateConfig(TablesDir / "placements.json");
    // For the whole-figure placements two parts stand in for the figure: with HairBack and Shoes
    // both inside the view, whatever lies between them is inside too.
    const std::vector<FocusCase> cases = {
        {app::Live2dPosState::Head, "Face", 3},        {app::Live2dPosState::UpBody, "Top01", 1.6f},
        {app::Live2dPosState::BottomBody, "Bottom", 0.8f}, {app::Live2dPosState::BottomBody, "Shoes", 0.4f},
        {app::Live2dPosState::Global, "HairBack", 0},  {app::Live2dPosState::Global, "Shoes", 0},
        {app::Live2dPosState::Center, "HairBack", 0},  {app::Live2dPosState::Center, "Shoes", 0},
        {app::Live2dPosState::Corner, "HairBack", 0},  {app::Live2dPosState::Corner, "Shoes", 0},
    };
    for (const FocusCase& c : cases) {
        engine::Transform& placed = character.root()->transform();
        // The same root is placed again for each case, so a preset has to replace the position and
        // scale left by the one before.
        presets.ApplyData(c.state, placed);
        // The bounds are in the root's own units even after the preset is applied, which is why
        // scale and position are worked in below.
        const engine::Rect part = character.Bounds(c.part);
        const float scale = placed.localScale.x;
        const float left = placed.localPosition.x + part.x * scale, right = left + part.width * scale;
        const float bottom = placed.localPosition.y + part.y * scale, top = bottom + part.height * scale;
        EXPECT_GE(left, -ViewHalfWidth) << c.part << " in state " << static_cast<int>(c.state);
        EXPECT_LE(right, ViewHalfWidth) << c.part << " in state " << static_cast<int>(c.state);
        EXPECT_GE(bottom, -ViewHalfHeight) << c.part << " in state " << static_cast<int>(c.state);
        EXPECT_LE(top, ViewHalfHeight) << c.part << " in state " << static_cast<int>(c.state);
        // Face needs 3 of the 10 units in view, which a part 1.5 high reaches at scale 2.
        EXPECT_GE(part.height * scale, c.minimumHeight) << c.part << " in state " << static_cast<int>(c.state);
    }
}

TEST_F(CharacterTables, ActCuesNameMotionsInTimeOrderWithinItsLength) {
    const nlohmann::json act = ReadJson(CharacterDir / "act.json");
    // at() throws when a key is missing, and gtest reports that as a failure of this test.
    const float length = act.at("length");
    EXPECT_GT(length, 0);
    ASSERT_FALSE(act.at("cues").empty());
    // Starting below zero lets the first cue sit at time 0. The comparison is strict, so two cues
    // at the same time fail.
    float previous = -1;
    for (const auto& cue : act.at("cues")) {
        const float time = cue.at("time");
        EXPECT_GT(time, previous);
        EXPECT_LT(time, length);
        EXPECT_TRUE(character.animator().HasState(cue.at("motion").get<std::string>())) << cue.dump();
        EXPECT_GE(cue.at("fade").get<float>(), 0);
        previous = time;
    }
}

}  // namespace
}  // namespace tobrin::assets
