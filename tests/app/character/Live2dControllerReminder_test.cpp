/*
 * Checks that reminders appear in the character's bubble when the clock reaches their minute. Each
 * test launches five seconds early, hands the controller a set of reminders, moves the manual
 * clock to the due minute and steps a frame to let the controller notice. The clock is set
 * directly, so no real time passes. The set arrives either by assignment or as the bytes of a
 * saved group.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "Live2dControllerFixture.h"
#include "app/reminders/NotionData.h"
#include "app/reminders/NotionDataGroup.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Clock.h"

namespace app::charactertest {
namespace {

// Wednesday 4 March 2026; the reminders are due at 09:30.
const date::local_seconds DueMinute = date::local_days{date::year{2026} / 3 / 4} + std::chrono::hours{9} +
                                      std::chrono::minutes{30};

// Wednesday is the weekday of the date in DueMinute, so this is due on the test's day without
// naming a date.
std::shared_ptr<NotionData> Weekly(const char* text) {
    auto data = std::make_shared<NotionData>();
    data->IsAdd = true;
    data->NotionMode = NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    data->Week->Add(WeekType::Wednesday);
    data->Hour = 9;
    data->Minute = 30;
    data->MentionContent = text;
    return data;
}

// Due at the same minute as the weekly one, but by its full date, so both kinds can fall together.
std::shared_ptr<NotionData> Dated(const char* text) {
    auto data = std::make_shared<NotionData>();
    data->IsAdd = true;
    data->NotionMode = NotionType::SelectDay;
    data->Year = 2026;
    data->Month = 3;
    data->Day = 4;
    data->Hour = 9;
    data->Minute = 30;
    data->MentionContent = text;
    return data;
}

struct ReminderCase {
    const char* name;
    bool weekly;
    bool dated;
    const char* shown;  // null: no bubble
};

class ReminderAtTheTick : public Live2dControllerFixture, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderAtTheTick, ShowsTheDueTextsWeeklyFirstOnTwoLines) {
    const ReminderCase& tested = GetParam();
    // Starts at 09:29:55, so the frame stepped by the launch falls in the minute before the
    // reminders are due.
    Launch(DueMinute - std::chrono::seconds{5});
    auto group = std::make_shared<NotionDataGroup>();
    group->Init();
    if (tested.weekly) {
        ASSERT_TRUE(group->UpdateItem(Weekly("每周读书")));
    }
    if (tested.dated) {
        ASSERT_TRUE(group->UpdateItem(Dated("交房租")));
    }
    Controller().NotionGroup = group;
    tester().StepFrames(1);
    // With the set in place but the minute not yet reached, nothing may show; this ties the bubble
    // below to the clock.
    ASSERT_FALSE(BubbleShown());

    tester().clock().SetLocal(DueMinute);
    tester().StepFrames(1);

    // With no reminder due, reaching the minute must not open an empty bubble.
    if (!tested.shown) {
        EXPECT_FALSE(BubbleShown());
        return;
    }
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(BubbleText(), tested.shown);
    // A reminder bubble does not count down: it stays until a tap line replaces it.
    tester().StepFrames(45);
    EXPECT_TRUE(BubbleShown());
}

// The texts are joined by one line break when both kinds are due; a single text has no break
// before or after it.
INSTANTIATE_TEST_SUITE_P(Cases, ReminderAtTheTick,
                         ::testing::Values(ReminderCase{"Both", true, true, "每周读书\n交房租"},
                                           ReminderCase{"WeeklyOnly", true, false, "每周读书"},
                                           ReminderCase{"DatedOnly", false, true, "交房租"},
                                           ReminderCase{"Neither", false, false, nullptr}),
                         [](const auto& info) { return info.param.name; });

// At 09:31 the bubble must read just the second text. Had the first been kept, it would show both
// lines.
TEST_F(Live2dControllerFixture, TheNextTickAfterAReminderStartsItsTextAfresh) {
    Launch(DueMinute - std::chrono::seconds{5});
    auto group = std::make_shared<NotionDataGroup>();
    group->Init();
    ASSERT_TRUE(group->UpdateItem(Weekly("每周读书")));
    auto later = Weekly("喝水");
    // Moves the second reminder one minute on, to 09:31, so the two are never due together.
    later->Minute = 31;
    ASSERT_TRUE(group->UpdateItem(later));
    Controller().NotionGroup = group;
    tester().clock().SetLocal(DueMinute);
    tester().StepFrames(1);
    ASSERT_EQ(BubbleText(), "每周读书");
    tester().clock().SetLocal(DueMinute + std::chrono::minutes{1});
    tester().StepFrames(1);
    EXPECT_EQ(BubbleText(), "喝水");
}

TEST_F(Live2dControllerFixture, AReceivedReminderSetReplacesTheCurrentOne) {
    Launch(DueMinute - std::chrono::seconds{5});
    NotionDataGroup sent;
    sent.Init();
    ASSERT_TRUE(sent.UpdateItem(Dated("交房租")));
    // Saving also returns the saved bytes, which stand in for a set received from elsewhere; the
    // file itself is not read again here.
    const Bytes envelope = sent.SaveToPersistentDataPath(dataFolder.Path() / "sent.data");

    Controller().LoadSyncNotionDataAndApply(envelope);

    // Stops here if the bytes gave no set, before the bubble is looked at.
    ASSERT_TRUE(Controller().NotionGroup);
    tester().clock().SetLocal(DueMinute);
    tester().StepFrames(1);
    EXPECT_EQ(BubbleText(), "交房租");
}

}  // namespace
}  // namespace app::charactertest
