/*
 * Checks the reader and writer against the fixture files. Each name in kFixtureNames runs through
 * three parameterized tests: the raw stream against its JSON, the gzip envelope against the raw
 * stream, and the writer's output against the bytes that were read. Member and Element then step
 * through a graph by name and index for a separate test of node identity, which compares addresses
 * as well as text.
 */
#include <gtest/gtest.h>

#include "FixtureSupport.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using namespace nrbf_test;

class FixtureGraphTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureGraphTest, RawStreamReadsAsItsJson) {
    const nrbf::Document document = nrbf::Reader::Read(Fixture(std::string(GetParam()) + ".nrbf"));
    ExpectGraphMatches(*document.root, FixtureJson(GetParam()));
}

TEST_P(FixtureGraphTest, EnvelopeHoldsTheSameStream) {
    EXPECT_EQ(Gunzip(Fixture(std::string(GetParam()) + ".data")), Fixture(std::string(GetParam()) + ".nrbf"));
}

TEST_P(FixtureGraphTest, WriterGivesBackTheBytesOfTheGraphItRead) {
    const Bytes original = Fixture(std::string(GetParam()) + ".nrbf");
    const nrbf::Document document = nrbf::Reader::Read(original);
    EXPECT_EQ(nrbf::Writer::Write(*document.root), original);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureGraphTest, ::testing::ValuesIn(kFixtureNames),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, so "l2d-empty" becomes "l2d_empty".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Throws for an absent member as well as for one that holds no node, so a wrong path ends the test
// with the member's name instead of dereferencing null.
const nrbf::Node& Member(const nrbf::Node& node, std::string_view name) {
    const nrbf::Value* value = node.Member(name);
    if (value == nullptr || nrbf::AsNode(*value) == nullptr) throw std::runtime_error("no node in " + std::string(name));
    return *nrbf::AsNode(*value);
}

// An index past the end throws from at(), and a null or primitive element throws here.
const nrbf::Node& Element(const nrbf::Node& array, std::size_t index) {
    const nrbf::Node* child = nrbf::AsNode(array.values.at(index));
    if (child == nullptr) throw std::runtime_error("null element");
    return *child;
}

TEST(FixtureGraph, SharedStringIsOneNodeAndEqualStringsStayTwo) {
    const nrbf::Document document = nrbf::Reader::Read(Fixture("strings-shared.nrbf"));
    const nrbf::Node& group = *document.root;
    const nrbf::Node& modeName = Member(group, "ModeFileName");
    // Comparing addresses proves that both places refer to one object; equal text alone would not.
    EXPECT_EQ(&modeName, &Element(Member(group, "TextTag"), 0));
    const nrbf::Node& photos = Member(Member(Element(Member(Member(group, "DataGroup"), "_items"), 0), "Photos"), "_items");
    EXPECT_EQ(&Member(Element(photos, 0), "FileName"), &Member(Element(photos, 1), "FileName"));
    const nrbf::Node& equalTag = Element(Member(group, "TextTag"), 1);
    EXPECT_EQ(equalTag.text, modeName.text);
    EXPECT_NE(&equalTag, &modeName);
}

}  // namespace
