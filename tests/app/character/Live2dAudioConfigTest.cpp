/*
 * Checks how the voice table finds lines by name and picks them at random. The table gets its
 * random source as a function, so most tests pass in a scripted queue of draws and can tell both
 * which line was taken and how many draws it cost. One test uses a real generator and records its
 * draws instead. The remaining cases cover the name map built by Init, empty tables and draws
 * outside the table.
 */
#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/character/Live2dAudioConfig.h"
#include "engine/media/AudioClip.h"

namespace app {
namespace {

const std::string DataDir = std::string(TOBRIN_SOURCE_DIR) + "/tests/app/character/data/";

// Draws handed out in a set order; every draw is checked against the table's size.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::int32_t tableSize) : state_(std::make_shared<State>()) { state_->tableSize = tableSize; }

    // Replaces whatever was left of the previous script.
    void Next(std::vector<std::int32_t> draws) { state_->next.assign(draws.begin(), draws.end()); }
    std::size_t Left() const { return state_->next.size(); }

    // The function shares the state rather than pointing at this object, so draws queued later
    // through Next reach a table that already holds it, even after the table is copied or moved.
    Live2dAudioConfig::RandomIndex Source() const {
        return [state = state_](std::int32_t count) {
            EXPECT_EQ(count, state->tableSize);
            if (state->next.empty()) {
                // Records the failure without stopping the test; the 0 returned lets the query
                // finish.
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            const std::int32_t draw = state->next.front();
            state->next.pop_front();
            return draw;
        };
    }

private:
    struct State {
        std::int32_t tableSize = 0;
        std::deque<std::int32_t> next;
    };
    std::shared_ptr<State> state_;
};

// Each call loads its own clip, so comparing clip pointers tells which line was taken.
std::shared_ptr<AudioData> Line(const char* name) {
    auto line = std::make_shared<AudioData>();
    line->FileName = name;
    line->Clip = engine::AudioClip::FromFile(DataDir + "voice/" + name + ".wav");
    return line;
}

Live2dAudioConfig Table(ScriptedDraws& draws, std::initializer_list<const char*> names) {
    Live2dAudioConfig table(draws.Source());
    for (const char* name : names)
        table.Cfg.push_back(Line(name));
    table.Init();
    return table;
}

// The draws to offer one query, and the index in Cfg of the line it must return.
struct Step {
    std::vector<std::int32_t> draws;
    std::int32_t taken;
};

// The steps share one table, so each starts with the last clip left by the step before. Too many
// draws fail in the source and too few leave some in the queue, so the count must match exactly.
void ExpectSteps(Live2dAudioConfig& table, ScriptedDraws& draws, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        draws.Next(steps[i].draws);
        EXPECT_EQ(table.QueryRandomClip(), table.Cfg[static_cast<std::size_t>(steps[i].taken)]->Clip) << "step " << i;
        EXPECT_EQ(draws.Left(), 0u) << "step " << i << " stops drawing once a draw is taken";
    }
}

TEST(Live2dAudioConfig, RandomClipTakesTheFirstDrawThatDiffersFromTheLastAndTheThirdInAnyCase) {
    ScriptedDraws draws(3);
    Live2dAudioConfig table = Table(draws, {"tap_hello", "tap_stretch", "notion_morning"});
    // In the fourth step the last line taken is 2, so the draws 2 and 2 are refused and 0 is
    // taken.
    ExpectSteps(table, draws,
                {
                    {{1}, 1},        // nothing taken yet: any draw will do
                    {{1, 2}, 2},     // a repeat is drawn again
                    {{2, 2, 2}, 2},  // the third draw stands even when it repeats
                    {{2, 2, 0}, 0},
                    {{0, 1}, 1},
                });
}

TEST(Live2dAudioConfig, OneLineTableReturnsThatLineEveryTime) {
    ScriptedDraws draws(1);
    Live2dAudioConfig table = Table(draws, {"tap_hello"});
    // After the first query every draw is a repeat, so each later query uses up all three draws.
    ExpectSteps(table, draws, {{{0}, 0}, {{0, 0, 0}, 0}, {{0, 0, 0}, 0}});
}

// With a real generator: a line follows itself only when all three draws of that query hit it.
TEST(Live2dAudioConfig, TwoLineTableRepeatsALineOnlyAfterThreeDrawsOfIt) {
    // The fixed seed repeats the run with the same library, but the standard leaves the
    // distribution's algorithm open, so the checks must hold for other sequences too.
    auto generator = std::make_shared<std::mt19937>(20240501u);
    auto made = std::make_shared<std::vector<std::int32_t>>();
    Live2dAudioConfig table([generator, made](std::int32_t count) {
        const std::int32_t draw = std::uniform_int_distribution<std::int32_t>(0, count - 1)(*generator);
        made->push_back(draw);
        return draw;
    });
    // Init is not called: random queries work from Cfg and do not need the name map.
    table.Cfg = {Line("tap_hello"), Line("tap_stretch")};
    // Matches no line, so the first query must take its first draw.
    int previous = -1;
    int repeats = 0;
    std::vector<int> seen(2);
    for (int query = 0; query < 400; ++query) {
        made->clear();
        const auto clip = table.QueryRandomClip();
        const int taken = clip == table.Cfg[0]->Clip ? 0 : 1;
        ASSERT_EQ(taken, made->back()) << "the clip is the last draw's";
        if (taken == previous) {
            ++repeats;
            EXPECT_EQ(*made, (std::vector<std::int32_t>{taken, taken, taken})) << "query " << query;
        } else {
            EXPECT_TRUE(std::all_of(made->begin(), made->end() - 1, [&](std::int32_t draw) { return draw == previous; }))
                << "query " << query << ": only repeats are drawn again";
        }
        ++seen[static_cast<std::size_t>(taken)];
        previous = taken;
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    // One in eight of 400 queries is about 50 repeats; the limit of 100 leaves room for chance.
    EXPECT_LT(repeats, 400 / 4) << "a repeat needs three hits in a row, one query in eight";
}

TEST(Live2dAudioConfig, RandomDataDrawsOnceAllowsRepeatsAndLeavesTheLastClipAlone) {
    ScriptedDraws draws(2);
    Live2dAudioConfig table = Table(draws, {"tap_hello", "tap_stretch"});
    ExpectSteps(table, draws, {{{1}, 1}});
    draws.Next({1});
    EXPECT_EQ(table.QueryRandomData(), table.Cfg[1]);
    draws.Next({0});
    EXPECT_EQ(table.QueryRandomData(), table.Cfg[0]);
    // The last clip is still line 1, so drawing it again is refused.
    ExpectSteps(table, draws, {{{1, 0}, 0}});
}

TEST(Live2dAudioConfig, LinesAreFoundByNameOnceTheTableIsInitialised) {
    ScriptedDraws draws(2);
    Live2dAudioConfig table(draws.Source());
    table.Cfg = {Line("tap_hello"), Line("tap_stretch")};
    EXPECT_EQ(table.QueryData("tap_hello"), nullptr) << "no map before Init";
    table.Init();
    EXPECT_EQ(table.QueryData("tap_stretch"), table.Cfg[1]);
    // Checked first because two null pointers would pass the comparison below.
    ASSERT_NE(table.QueryClip("tap_hello"), nullptr);
    EXPECT_EQ(table.QueryClip("tap_hello"), table.Cfg[0]->Clip);
    EXPECT_EQ(table.QueryClip("tap_missing"), nullptr);
    EXPECT_EQ(table.QueryData(""), nullptr);
}

TEST(Live2dAudioConfig, EmptyTableAnswersEveryQueryWithNoneAndNeverDraws) {
    // Nothing is ever queued, so any draw made by these queries fails the test.
    ScriptedDraws draws(0);
    Live2dAudioConfig table(draws.Source());
    table.Init();
    EXPECT_EQ(table.QueryClip("tap_hello"), nullptr);
    EXPECT_EQ(table.QueryData("tap_hello"), nullptr);
    EXPECT_EQ(table.QueryRandomClip(), nullptr);
    EXPECT_EQ(table.QueryRandomData(), nullptr);

    Live2dAudioConfig emptied = Table(draws, {});
    emptied.Cfg = {Line("tap_hello")};
    emptied.Init();
    emptied.Cfg.clear();
    // The second Init must rebuild the map from the now empty Cfg, not add to the old one.
    emptied.Init();
    EXPECT_EQ(emptied.QueryData("tap_hello"), nullptr) << "an emptied table forgets its lines";
}

TEST(Live2dAudioConfig, RandomSourceOutsideTheTableIsRefused) {
    ScriptedDraws draws(2);
    Live2dAudioConfig table = Table(draws, {"tap_hello", "tap_stretch"});
    // With two lines only 0 and 1 are valid, so 2 is the first index past the end and -1 the first
    // below the start.
    draws.Next({2});
    EXPECT_THROW(table.QueryRandomClip(), std::out_of_range);
    draws.Next({-1});
    EXPECT_THROW(table.QueryRandomData(), std::out_of_range);
}

}  // namespace
}  // namespace app
