/*
 * Checks that reminder sets survive the binary record format without change. Stored fixtures are
 * read into NotionDataGroup, compared with their JSON description and written again, where the
 * bytes must be identical. Further tests cover the fields that are left out of the record, and a
 * set built in memory whose two entries are the same object.
 */
#include <gtest/gtest.h>

#include "../../nrbf/FixtureSupport.h"
#include "app/reminders/NotionDataGroup.h"
#include "nrbf/Serializer.h"

namespace {

using namespace nrbf_test;
using app::NotionData;
using app::NotionDataGroup;
using app::NotionType;
using app::WeekType;

class NotionFixture : public ::testing::TestWithParam<const char*> {};

// Each name stands for three fixtures: the plain record (.nrbf), the gzip-compressed file (.data)
// and the expected graph as JSON. Reading starts from the compressed one, and the rewritten record
// is compared with the plain one, so compression differences play no part.
TEST_P(NotionFixture, EnvelopeReadsAsItsJsonAndWritesBackTheSameBytes) {
    const Bytes raw = Fixture(std::string(GetParam()) + ".nrbf");
    const auto record = nrbf::Deserialize<NotionDataGroup>(Gunzip(Fixture(std::string(GetParam()) + ".data")));
    ASSERT_NE(record, nullptr);
    nrbf::GraphBuilder builder;
    const nrbf::Document document = nrbf::ToDocument(*record, builder);
    ExpectGraphMatches(*document.root, FixtureJson(GetParam()));
    EXPECT_EQ(nrbf::Serialize(*record), raw);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NotionFixture, ::testing::Values("notion-empty", "notion-three", "notion-large"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in the names
                             // of parameterised tests, so the hyphens are replaced.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Spot-checks decoded values by field, so that a failure names the member that was misread. 42 is
// the mask for Monday, Wednesday and Friday, and 705 is the clock time 7:05.
TEST(NotionRecords, ThreeRemindersKeepEnumsWeekListsAndTimeKeys) {
    const auto group = nrbf::Deserialize<NotionDataGroup>(Fixture("notion-three.nrbf"));
    ASSERT_EQ(group->SelectDayData->Count(), 1);
    const auto& dated = (*group->SelectDayData)[0];
    EXPECT_EQ(dated->NotionMode, NotionType::SelectDay);
    EXPECT_EQ(dated->TimeSpan, 28575390);
    EXPECT_EQ(dated->Week->Count(), 0);
    ASSERT_EQ(group->EveryDayData->Count(), 2);
    const auto& weekly = (*group->EveryDayData)[0];
    EXPECT_EQ(weekly->NotionMode, NotionType::PerDay);
    EXPECT_EQ(weekly->Week->Items(), (std::vector<WeekType>{WeekType::Monday, WeekType::Wednesday, WeekType::Friday}));
    EXPECT_EQ(weekly->WeekCode, 42);
    EXPECT_EQ(weekly->TimeSpan, 705);
    EXPECT_TRUE(weekly->MentionContent.IsNull());
    EXPECT_EQ((*group->EveryDayData)[1]->Week->Count(), 7);
}

// AllData and IsAdd are filled in before writing, yet the bytes must equal the fixture. After
// reading they are back at null and false, so code that loads a set has to rebuild them.
TEST(NotionRecords, FieldsNotSerialisedComeBackEmpty) {
    auto group = nrbf::Deserialize<NotionDataGroup>(Fixture("notion-three.nrbf"));
    group->AllData = std::make_shared<NotionDataGroup::NotionList>();
    for (const auto& data : *group->SelectDayData) {
        data->IsAdd = true;
        group->AllData->Add(data);
    }
    const Bytes written = nrbf::Serialize(*group);
    EXPECT_EQ(written, Fixture("notion-three.nrbf"));
    const auto back = nrbf::Deserialize<NotionDataGroup>(written);
    EXPECT_EQ(back->AllData, nullptr);
    EXPECT_FALSE((*back->SelectDayData)[0]->IsAdd);
}

TEST(NotionRecords, NewReminderRoundTrips) {
    NotionDataGroup group;
    group.EveryDayData = std::make_shared<NotionDataGroup::NotionList>();
    auto data = std::make_shared<NotionData>();
    data->NotionMode = NotionType::PerDay;
    data->Week = std::make_shared<nrbf::List<WeekType>>();
    for (WeekType day : {WeekType::Sunday, WeekType::Saturday, WeekType::Tuesday, WeekType::Thursday, WeekType::Friday}) data->Week->Add(day);
    // Bits 0, 2, 4, 5 and 6 are the five days above: 1 + 4 + 16 + 32 + 64 = 117. It is written by
    // hand because nothing here calculates the keys.
    data->WeekCode = 0b1110101;
    data->Hour = 23;
    data->Minute = 59;
    data->MentionContent = "";
    data->TimeSpan = 2359;
    group.EveryDayData->Add(data);
    // The same object goes in twice on purpose. After reading, both entries must again point to
    // one object and not to two equal copies.
    group.EveryDayData->Add(data);

    const auto back = nrbf::Deserialize<NotionDataGroup>(nrbf::Serialize(group));
    ASSERT_EQ(back->EveryDayData->Count(), 2);
    const auto& read = (*back->EveryDayData)[0];
    EXPECT_EQ(read, (*back->EveryDayData)[1]);
    EXPECT_EQ(read->Week->Items(), data->Week->Items());
    // The list's capacity is part of what is stored: five entries outgrow an array of 4, which
    // doubles to 8.
    EXPECT_EQ(read->Week->Capacity(), 8);
    EXPECT_EQ(read->WeekCode, data->WeekCode);
    EXPECT_FALSE(read->MentionContent.IsNull());
    EXPECT_EQ(read->MentionContent, "");
    // A list that was never assigned comes back as null, not as an empty list.
    EXPECT_EQ(back->SelectDayData, nullptr);
}

}  // namespace
