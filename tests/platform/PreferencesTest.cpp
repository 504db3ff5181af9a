/*
 * Runs one set of typed tests against two Preferences implementations, so that both must give the
 * same answers for missing keys, overwrites, mixed types and deletes. The fixture builds a store,
 * asks it for a preferences object, and the tests then use only the shared interface. The desktop
 * variant gets its own folder and a manual clock for each test, so no values carry over. A last,
 * untyped test covers what only the fake offers: its log of writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../app/storage/TempFolder.h"
#include "engine/core/Clock.h"
#include "platform/DesktopPreferences.h"
#include "platform/FakePreferences.h"

namespace platform {
namespace {

// Both stores answer the same way; the desktop one over a fresh folder each test.
struct FakeStore {
    std::unique_ptr<Preferences> Make() { return std::make_unique<FakePreferences>(); }
};

struct DesktopStore {
    app::testing::TempFolder folder;
    engine::ManualClock clock;
    std::unique_ptr<Preferences> Make() { return std::make_unique<DesktopPreferences>(folder.Path(), clock); }
};

template <typename Store>
class PreferencesContract : public ::testing::Test {
protected:
    Store store;
    // Initialised from store, so store has to be declared first. Members are destroyed in reverse
    // order, so the folder and clock also outlive the preferences built on them.
    std::unique_ptr<Preferences> prefs = store.Make();
};

using Stores = ::testing::Types<FakeStore, DesktopStore>;
TYPED_TEST_SUITE(PreferencesContract, Stores);

TYPED_TEST(PreferencesContract, AnAbsentKeyHasNothingOfEitherType) {
    // The base class depends on the template parameter, so its members are only found through
    // this->.
    EXPECT_FALSE(this->prefs->HasKey("FirstOpen"));
    EXPECT_EQ(this->prefs->GetInt("FirstOpen"), std::nullopt);
    EXPECT_EQ(this->prefs->GetString("FirstOpen"), std::nullopt);
}

TYPED_TEST(PreferencesContract, ReadsBackWhatWasSetAndTheLastValueWins) {
    this->prefs->SetInt("ReadLetter", 0);
    this->prefs->SetInt("ReadLetter", 1);
    this->prefs->SetString("OwnerName", "小明");

    EXPECT_TRUE(this->prefs->HasKey("ReadLetter"));
    EXPECT_EQ(this->prefs->GetInt("ReadLetter"), 1);
    EXPECT_EQ(this->prefs->GetString("OwnerName"), "小明");
}

TYPED_TEST(PreferencesContract, KeepsTheWholeIntegerRangeAndTheEmptyString) {
    this->prefs->SetInt("Low", std::numeric_limits<std::int32_t>::min());
    this->prefs->SetInt("High", std::numeric_limits<std::int32_t>::max());
    this->prefs->SetString("Empty", "");

    EXPECT_EQ(this->prefs->GetInt("Low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(this->prefs->GetInt("High"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(this->prefs->GetString("Empty"), "");
}

TYPED_TEST(PreferencesContract, AKeyReadAsTheOtherTypeReadsAsAbsentButIsThere) {
    this->prefs->SetInt("FirstOpen", 1);
    this->prefs->SetString("OwnerName", "1");

    // A read of the wrong type gives nullopt and does no conversion: the string "1" is not
    // returned as the integer 1. HasKey ignores the type, so it is the way to tell a mismatch from
    // a missing key.
    EXPECT_EQ(this->prefs->GetString("FirstOpen"), std::nullopt);
    EXPECT_EQ(this->prefs->GetInt("OwnerName"), std::nullopt);
    EXPECT_TRUE(this->prefs->HasKey("FirstOpen"));
    EXPECT_TRUE(this->prefs->HasKey("OwnerName"));
}

TYPED_TEST(PreferencesContract, WritingTheOtherTypeReplacesTheValue) {
    this->prefs->SetInt("Key", 5);
    this->prefs->SetString("Key", "five");

    // A key holds one value across both types, so the integer 5 must be gone and not merely hidden
    // behind the string.
    EXPECT_EQ(this->prefs->GetInt("Key"), std::nullopt);
    EXPECT_EQ(this->prefs->GetString("Key"), "five");
}

TYPED_TEST(PreferencesContract, DeleteRemovesOnlyThatKeyAndAnAbsentOneIsNoError) {
    this->prefs->SetInt("FirstOpen", 1);
    this->prefs->SetInt("ReadLetter", 1);

    this->prefs->DeleteKey("FirstOpen");
    this->prefs->DeleteKey("NeverSet");

    EXPECT_FALSE(this->prefs->HasKey("FirstOpen"));
    EXPECT_EQ(this->prefs->GetInt("FirstOpen"), std::nullopt);
    EXPECT_EQ(this->prefs->GetInt("ReadLetter"), 1);
}

TEST(FakePreferences, RecordsEveryWriteInOrderWithDeletes) {
    FakePreferences fake;
    fake.SetString("OwnerName", "A");
    fake.SetInt("FirstOpen", 1);
    fake.DeleteKey("OwnerName");

    // The log keeps history, not final state: the first OwnerName entry stays after the delete,
    // which adds a third entry with nullopt as its value.
    const std::vector<FakePreferences::Write> expected{
        {"OwnerName", PreferenceValue{std::string("A")}},
        {"FirstOpen", PreferenceValue{std::int32_t{1}}},
        {"OwnerName", std::nullopt},
    };
    EXPECT_EQ(fake.writes, expected);
}

}  // namespace
}  // namespace platform
