/*
 * Checks that Singleton makes one object per type, on first access.
 */
#include <gtest/gtest.h>

#include "app/shell/Singleton.h"

namespace app {
namespace {

class CountedManager : public Singleton<CountedManager> {
public:
    static inline int constructions = 0;
    int value = 0;

private:
    // The constructor is private, so the base needs friendship to create the object.
    friend class Singleton<CountedManager>;
    CountedManager() { ++constructions; }
};

class OtherManager : public Singleton<OtherManager> {
public:
    int value = 7;
};

class ThirdManager : public Singleton<ThirdManager> {};

TEST(Singleton, MadeOnFirstAccessOnlyAndTheSameObjectAfterwards) {
    // Holds only while nothing else in the process has used CountedManager, so other tests must
    // keep away from it.
    EXPECT_EQ(CountedManager::constructions, 0);

    CountedManager& first = CountedManager::Instance();
    first.value = 42;
    CountedManager& second = CountedManager::Instance();

    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.value, 42);
    EXPECT_EQ(CountedManager::constructions, 1);
}

TEST(Singleton, EachTypeHasItsOwnInstance) {
    OtherManager& other = OtherManager::Instance();
    EXPECT_EQ(other.value, 7);
    // The two types are unrelated, so their addresses can only be compared as void pointers.
    EXPECT_NE(static_cast<void*>(&other), static_cast<void*>(&ThirdManager::Instance()));
    EXPECT_EQ(&other, &OtherManager::Instance());
}

}  // namespace
}  // namespace app
