#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "FixtureSupport.h"
#include "app/character/Live2dSyncData.h"
#include "nrbf/Serializer.h"

namespace {

using namespace nrbf_test;

// Members are matched by name, not by place: a class record that lists the colour members
// in another order still gives each value to the member of its name.
TEST(MemberOrderTest, ReorderedClassRecordFillsMembersByName) {
    Bytes bytes = Fixture("l2d-populated.nrbf");
    const std::string inOrder = "\x01R\x01G\x01" "B";
    const std::string reversed = "\x01" "B\x01G\x01R";
    const auto at = std::search(bytes.begin(), bytes.end(), inOrder.begin(), inOrder.end());
    ASSERT_NE(at, bytes.end());
    std::copy(reversed.begin(), reversed.end(), at);

    const auto record = nrbf::Deserialize<app::Live2dSyncData>(bytes);
    ASSERT_TRUE(record && record->RendererDataGroups);
    ASSERT_GT(record->RendererDataGroups->Count(), 0);
    const auto& colour = (*record->RendererDataGroups)[0];
    // Written as R 0.1, G 1/3, B 1; the stream now calls the first of them B.
    EXPECT_FLOAT_EQ(colour->B, 0.1f);
    EXPECT_FLOAT_EQ(colour->G, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(colour->R, 1.0f);
}

}  // namespace
