/*
 * Checks a component that loads two flags from the preference store when it is created and keeps
 * two agreement flags in memory only. The fixture sets up the state the component depends on,
 * namely the current store, the active scene and the static ins pointer, and clears it again
 * afterwards. Launch adds a new component to a new object in the same scene, so two launches over
 * one store act as two successive starts. Tests compare the flags with the seeded values and the
 * recorded writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/ActiveScene.h"
#include "app/shell/user/PreferenceStore.h"
#include "app/shell/user/UserFunctionData.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/FakePreferences.h"

namespace app {
namespace {

using platform::FakePreferences;
using platform::PreferenceValue;

// A running scene and an empty store; each Launch is one start of the app.
class UserFunctionDataFixture : public ::testing::Test {
protected:
    UserFunctionDataFixture() {
        PreferenceStore::Set(&store);
        ActiveScene::Set(&engine.scene());
        // ins is static and outlives a test, while the engine and its scene are rebuilt for each
        // one; a leftover pointer would refer to an object of an earlier scene.
        UserFunctionData::ins = nullptr;
    }
    // This body runs while the engine and the store still exist, so the global pointers are
    // cleared before their targets go away.
    ~UserFunctionDataFixture() override {
        UserFunctionData::ins = nullptr;
        ActiveScene::Set(nullptr);
        PreferenceStore::Set(nullptr);
    }

    UserFunctionData& Launch(bool active = true) {
        engine::GameObject& object = engine.scene().CreateGameObject("UserFunctionData");
        // Activity is set before the component is added, so with active false the component is
        // created on an object that is already inactive.
        object.SetActive(active);
        return object.AddComponent<UserFunctionData>();
    }

    FakePreferences store;
    engine::ManualClock clock;
    // The engine is built from the clock, so the clock must be declared first; members are
    // destroyed in reverse order, which also lets the clock outlive the engine.
    engine::Engine engine{clock};
};

TEST_F(UserFunctionDataFixture, AnEmptyStoreHasNoFlagSet) {
    // No Launch has happened and ins is null, so Instance has to provide the component by itself.
    const UserFunctionData& flags = UserFunctionData::Instance();

    EXPECT_FALSE(flags.HasReadLetter());
    EXPECT_FALSE(flags.IsFirstPermission());
    EXPECT_FALSE(flags.IsAllServiceAgree());
    EXPECT_EQ(flags.ReadLetter(), 0);
    EXPECT_EQ(flags.FirstPermission(), 0);
    EXPECT_TRUE(store.writes.empty());
}

struct StoredFlagsCase {
    const char* name;
    std::map<std::string, PreferenceValue> stored;
    bool hasReadLetter;
    bool isFirstPermission;
};

class UserFunctionDataFromStore : public UserFunctionDataFixture,
                                  public ::testing::WithParamInterface<StoredFlagsCase> {};

TEST_P(UserFunctionDataFromStore, ReadsTheStoredFlagsWhenCreated) {
    // Seeding comes before Launch, since the flags are read on creation.
    store.values = GetParam().stored;

    const UserFunctionData& flags = Launch();

    EXPECT_EQ(flags.HasReadLetter(), GetParam().hasReadLetter);
    EXPECT_EQ(flags.IsFirstPermission(), GetParam().isFirstPermission);
}

// A flag counts as set when its number is above zero, so 7 and 2 work like 1, while 0 and -1 do
// not. The text "1" is not converted to a number and leaves the flag unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFunctionDataFromStore,
    ::testing::Values(
        StoredFlagsCase{"LetterRead", {{"ReadLetter", 1}}, true, false},
        StoredFlagsCase{"GalleryOpened", {{"FirstPermission", 1}}, false, true},
        StoredFlagsCase{"Both", {{"ReadLetter", 1}, {"FirstPermission", 1}}, true, true},
        StoredFlagsCase{"AboveOne", {{"ReadLetter", 7}, {"FirstPermission", 2}}, true, true},
        StoredFlagsCase{"Zero", {{"ReadLetter", 0}, {"FirstPermission", 0}}, false, false},
        StoredFlagsCase{"Negative", {{"ReadLetter", -1}, {"FirstPermission", -1}}, false, false},
        StoredFlagsCase{"StoredAsText",
                        {{"ReadLetter", std::string("1")}, {"FirstPermission", std::string("1")}},
                        false,
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserFunctionDataFixture, FlagsAreReadAlsoOnAnObjectPlacedInactive) {
    store.values["ReadLetter"] = std::int32_t{1};

    // Loading must not wait for the object to become active.
    EXPECT_TRUE(Launch(false).HasReadLetter());
}

TEST_F(UserFunctionDataFixture, ReadingTheLetterIsStoredAndSeenAtTheNextStart) {
    UserFunctionData& flags = Launch();

    flags.SetReadLetter();

    EXPECT_TRUE(flags.HasReadLetter());
    EXPECT_EQ(store.writes,
              (std::vector<FakePreferences::Write>{{"ReadLetter", PreferenceValue{std::int32_t{1}}}}));
    // The second component has its own fields, so a true here can only come from the stored value.
    EXPECT_TRUE(Launch().HasReadLetter());
}

TEST_F(UserFunctionDataFixture, TheFirstPermissionIsStoredOnceOnly) {
    UserFunctionData& flags = Launch();

    flags.RecordFirstPermission();
    // The second call finds the flag already set and writes nothing; another write would add an
    // entry and break the comparison below.
    flags.RecordFirstPermission();

    EXPECT_TRUE(flags.IsFirstPermission());
    EXPECT_EQ(store.writes,
              (std::vector<FakePreferences::Write>{{"FirstPermission", PreferenceValue{std::int32_t{1}}}}));
}

TEST_F(UserFunctionDataFixture, APermissionStoredInAnEarlierRunIsNotWrittenAgain) {
    store.values["FirstPermission"] = std::int32_t{3};

    Launch().RecordFirstPermission();

    EXPECT_TRUE(store.writes.empty());
    // The stored 3 is kept and not normalised to 1, because any number above zero already counts
    // as recorded.
    EXPECT_EQ(store.GetInt("FirstPermission"), 3);
}

struct AgreementCase {
    const char* name;
    bool privacy;
    bool service;
    bool allAgreed;
};

class UserFunctionDataAgreement : public UserFunctionDataFixture,
                                  public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(UserFunctionDataAgreement, ThePrivacyPolicyAloneDecides) {
    UserFunctionData& flags = Launch();
    // The fields are set directly because SetPrivacyAgree gives both the same value and could not
    // produce the mixed cases.
    flags.AgreeUserPrivacy = GetParam().privacy;
    flags.AgreeUserService = GetParam().service;

    EXPECT_EQ(flags.IsAllServiceAgree(), GetParam().allAgreed);
}

// PrivacyOnly yields true and ServiceOnly yields false, so the service flag does not affect the
// result in either direction.
INSTANTIATE_TEST_SUITE_P(Cases, UserFunctionDataAgreement,
                         ::testing::Values(AgreementCase{"Neither", false, false, false},
                                           AgreementCase{"PrivacyOnly", true, false, true},
                                           AgreementCase{"ServiceOnly", false, true, false},
                                           AgreementCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserFunctionDataFixture, AgreementsAreSetAndWithdrawnTogetherAndNeverStored) {
    UserFunctionData& flags = Launch();

    flags.SetPrivacyAgree(true);
    EXPECT_TRUE(flags.AgreeUserPrivacy);
    EXPECT_TRUE(flags.AgreeUserService);

    // Lowering one flag by hand makes the withdrawal start from unequal flags, and both must still
    // end up false.
    flags.AgreeUserService = false;
    flags.SetPrivacyAgree(false);
    EXPECT_FALSE(flags.AgreeUserPrivacy);
    EXPECT_FALSE(flags.AgreeUserService);

    flags.SetPrivacyAgree(true);
    EXPECT_TRUE(store.writes.empty());
    // The agreement was just given, yet a new component starts without it, so it has to be given
    // again after each start.
    EXPECT_FALSE(Launch().IsAllServiceAgree());
}

TEST(UserFunctionDataWithoutStore, CannotBeCreated) {
    PreferenceStore::Set(nullptr);
    // A bare object outside any scene is enough, as construction itself needs the store.
    EXPECT_THROW(UserFunctionData(), std::logic_error);
}

}  // namespace
}  // namespace app
