/*
 * Checks how the player's record is read from and written to the preference store that
 * PreferenceStore::Set makes current. Most tests run on a fixture that owns a FakePreferences: its
 * values map seeds what Init reads, and its writes list shows what RecordName stored and in which
 * order. A second PlayerData initialised on the same store stands for the next launch. The last
 * two tests leave the fixture, one to run with no store set and one to go through real files in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../storage/TempFolder.h"
#include "app/shell/user/PlayerData.h"
#include "app/shell/user/PreferenceStore.h"
#include "engine/core/Clock.h"
#include "platform/DesktopPreferences.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

using platform::FakePreferences;
using platform::PreferenceValue;

// Each test is a fresh install: an empty store, set as the app's.
class PlayerDataFixture : public ::testing::Test {
protected:
    PlayerDataFixture() { PreferenceStore::Set(&store); }
    // The destructor body runs before the store member is destroyed, so the global pointer never
    // outlives the object it refers to.
    ~PlayerDataFixture() override { PreferenceStore::Set(nullptr); }

    // What the start-up sequence does with the record on the next launch.
    static PlayerData Started() {
        PlayerData player;
        player.Init();
        return player;
    }

    FakePreferences store;
};

TEST_F(PlayerDataFixture, AnEmptyStoreIsAFirstUseWithoutAName) {
    const PlayerData player = Started();

    EXPECT_TRUE(player.IsFirstUse());
    EXPECT_EQ(player.IsFirstOpen, 0);
    EXPECT_EQ(player.OwnerName, std::nullopt);
    // Reading must not write defaults back; an empty store stays empty until a name is recorded.
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PlayerDataFixture, RecordingANameStoresItThenTheFlagThenTellsEverySubscriber) {
    PlayerData player = Started();
    std::vector<std::string> first;
    std::vector<std::string> second;
    player.NameModifierAct.AddListener([&](const std::string& name) {
        // The name is stored by the time anyone hears of it.
        EXPECT_EQ(store.GetString(PlayerData::OwnerNameKey), name);
        first.push_back(name);
    });
    player.NameModifierAct.AddListener([&](const std::string& name) { second.push_back(name); });

    player.RecordName("小明");

    // Comparing the whole list also pins the order. A run that ended between the two writes would
    // leave a name without the flag, which still reads as a first use.
    const std::vector<FakePreferences::Write> expected{
        {"OwnerName", PreferenceValue{std::string("小明")}},
        {"FirstOpen", PreferenceValue{std::int32_t{1}}},
    };
    EXPECT_EQ(store.writes, expected);
    EXPECT_EQ(player.OwnerName, "小明");
    EXPECT_FALSE(player.IsFirstUse());
    EXPECT_EQ(first, std::vector<std::string>{"小明"});
    EXPECT_EQ(second, std::vector<std::string>{"小明"});

    const PlayerData next = Started();
    EXPECT_FALSE(next.IsFirstUse());
    EXPECT_EQ(next.OwnerName, "小明");
}

TEST_F(PlayerDataFixture, ARenameLaterReplacesTheNameAndKeepsTheFlag) {
    PlayerData player = Started();
    player.RecordName("A");
    std::vector<std::string> heard;
    // Added after "A" was recorded, so only the rename can show up in what was heard.
    player.NameModifierAct.AddListener([&](const std::string& name) { heard.push_back(name); });

    player.RecordName("B");

    EXPECT_EQ(store.GetString("OwnerName"), "B");
    EXPECT_EQ(store.GetInt("FirstOpen"), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"B"});
    EXPECT_EQ(Started().OwnerName, "B");
}

TEST_F(PlayerDataFixture, InitLeavesFieldsWhoseKeysAreAbsentAsTheyAre) {
    PlayerData player;
    // 4 is neither the default 0 nor the 1 that RecordName stores, so its survival shows that Init
    // leaves the field untouched instead of resetting it.
    player.IsFirstOpen = 4;
    player.OwnerName = "in memory";

    player.Init();

    EXPECT_EQ(player.IsFirstOpen, 4);
    EXPECT_EQ(player.OwnerName, "in memory");
}

struct StoredCase {
    const char* name;
    std::map<std::string, PreferenceValue> stored;
    std::int32_t isFirstOpen;
    std::optional<std::string> ownerName;
    bool isFirstUse;
};

class PlayerDataFromStore : public PlayerDataFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(PlayerDataFromStore, ReadsWhatTheStoreHolds) {
    // The store has to be filled before Started, because Init reads it there.
    store.values = GetParam().stored;

    const PlayerData player = Started();

    EXPECT_EQ(player.IsFirstOpen, GetParam().isFirstOpen);
    EXPECT_EQ(player.OwnerName, GetParam().ownerName);
    EXPECT_EQ(player.IsFirstUse(), GetParam().isFirstUse);
}

// A first use means a flag of zero or below: 2 gives false, while 0 and -3 give true. The name has
// no say in it, so a name without a flag is still a first use. A value of the wrong type is
// treated like an absent key, and a stored empty name stays distinct from no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDataFromStore,
    ::testing::Values(
        StoredCase{"NameRecorded", {{"FirstOpen", 1}, {"OwnerName", std::string("A")}}, 1, "A", false},
        StoredCase{"FlagAboveOne", {{"FirstOpen", 2}}, 2, std::nullopt, false},
        StoredCase{"FlagZero", {{"FirstOpen", 0}}, 0, std::nullopt, true},
        StoredCase{"FlagNegative", {{"FirstOpen", -3}}, -3, std::nullopt, true},
        StoredCase{"NameWithoutFlag", {{"OwnerName", std::string("A")}}, 0, "A", true},
        StoredCase{"EmptyName", {{"FirstOpen", 1}, {"OwnerName", std::string()}}, 1, "", false},
        StoredCase{"FlagStoredAsText", {{"FirstOpen", std::string("1")}}, 0, std::nullopt, true},
        StoredCase{"NameStoredAsNumber", {{"FirstOpen", 1}, {"OwnerName", 5}}, 1, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerDataWithoutStore, RefusesToReadOrRecord) {
    PreferenceStore::Set(nullptr);
    PlayerData player;
    EXPECT_THROW(player.Init(), std::logic_error);
    EXPECT_THROW(player.RecordName("A"), std::logic_error);
}

TEST(PlayerDataOnDisk, ANameRecordedInOneRunIsThereInTheNext) {
    // Inside namespace app, plain testing finds app::testing, where TempFolder lives; the test
    // library's own namespace needs the leading colons.
    testing::TempFolder folder;
    const engine::ManualClock clock;
    {
        // The inner scope ends this store before a second one opens the same folder, so the name
        // can only come back through the files.
        platform::DesktopPreferences store(folder.Path(), clock);
        PreferenceStore::Set(&store);
        PlayerData player;
        player.Init();
        ASSERT_TRUE(player.IsFirstUse());
        player.RecordName("小明");
    }
    platform::DesktopPreferences store(folder.Path(), clock);
    PreferenceStore::Set(&store);
    PlayerData player;
    player.Init();
    // The record already holds its values after Init, so the checks below need no current store.
    PreferenceStore::Set(nullptr);

    EXPECT_FALSE(player.IsFirstUse());
    EXPECT_EQ(player.OwnerName, "小明");
}

}  // namespace
}  // namespace app
