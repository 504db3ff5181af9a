#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "StreamBytes.h"
#include "nrbf/Node.h"
#include "nrbf/ObjectTable.h"
#include "nrbf/Reader.h"

namespace {

using nrbf::Node;
using nrbf::ObjectTable;

constexpr std::int32_t Far = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t FarBelow = std::numeric_limits<std::int32_t>::min();

// Ids near zero live in the table, ids far out in the map; each kind alone and mixed, with
// the far ones first so that the table grows over nothing that the map already holds.
const std::vector<std::vector<std::int32_t>> kIdSets = {
    {1, -2, 3, -4, 0},
    {Far, FarBelow, 1000000, -1000000},
    {Far, 5, FarBelow, -5, 70000, 2, -70000},
};

TEST(ObjectTableTest, FindsEveryIdAddedAndNoOther) {
    for (const auto& ids : kIdSets) {
        ObjectTable table(64);
        std::vector<Node> nodes(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_TRUE(table.Add(ids[i], &nodes[i])) << ids[i];
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(table.Find(ids[i]), &nodes[i]) << ids[i];
        for (const std::int32_t absent : {7, -7, 4000, Far - 1, FarBelow + 1}) EXPECT_EQ(table.Find(absent), nullptr) << absent;
    }
}

TEST(ObjectTableTest, RefusesAnIdTakenBefore) {
    for (const auto& ids : kIdSets) {
        ObjectTable table(64);
        Node first;
        Node second;
        for (const std::int32_t id : ids) ASSERT_TRUE(table.Add(id, &first));
        for (const std::int32_t id : ids) {
            EXPECT_FALSE(table.Add(id, &second)) << id;
            EXPECT_EQ(table.Find(id), &first) << id;
        }
    }
}

// A stream whose objects have ids far from anything its size allows still reads, with the
// reference resolved to the right object.
TEST(ObjectTableTest, StreamWithFarIdsResolvesItsReferences) {
    const auto bytes = nrbf_test::StreamBytes()
                           .Header(Far)
                           .ObjectClass(Far, "A", {"m"})
                           .Reference(FarBelow)
                           .String(FarBelow, "far")
                           .End()
                           .Bytes();
    const nrbf::Document document = nrbf::Reader::Read(bytes);
    ASSERT_NE(document.root, nullptr);
    ASSERT_EQ(document.root->values.size(), 1u);
    const Node* member = nrbf::AsNode(document.root->values[0]);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->text, "far");
}

}  // namespace
