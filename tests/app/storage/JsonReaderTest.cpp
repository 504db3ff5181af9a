/*
 * Checks that the JSON reader keeps what a faithful reprint needs, such as number spelling and
 * member order, decodes escapes to UTF-8, and refuses malformed text with a JsonSyntaxError that
 * gives the position.
 */
#include "app/storage/JsonReader.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(JsonReaderTest, KeepsNumberLiteralsAndMemberOrder) {
    JsonNode root = JsonReader::Parse(R"({"z": -0, "a": 0.333333343, "m": [1E+10, -12, 7]})");
    ASSERT_EQ(root.kind, JsonNode::Kind::Object);
    ASSERT_EQ(root.members.size(), 3u);
    EXPECT_EQ(root.members[0].first, "z");
    // Numbers stay as their source text; converting them to a floating type could lose spellings
    // such as -0 or 1E+10.
    EXPECT_EQ(root.members[0].second.text, "-0");
    EXPECT_EQ(root.members[1].second.text, "0.333333343");
    const JsonNode* m = root.Find("m");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->items.size(), 3u);
    EXPECT_EQ(m->items[0].kind, JsonNode::Kind::Number);
    EXPECT_EQ(m->items[0].text, "1E+10");
    // A missing member is reported as null, not by an exception.
    EXPECT_EQ(root.Find("absent"), nullptr);
}

TEST(JsonReaderTest, ReadsLiteralsAndEscapes) {
    // The raw string passes the backslashes on to the parser, which has to decode them itself.
    JsonNode root = JsonReader::Parse(R"([null, true, false, "a\"\\\/\n\t\u0001\u732b\ud83c\udf53", "\ud800x"])");
    ASSERT_EQ(root.items.size(), 5u);
    EXPECT_EQ(root.items[0].kind, JsonNode::Kind::Null);
    EXPECT_TRUE(root.items[1].boolean);
    EXPECT_EQ(root.items[2].kind, JsonNode::Kind::Bool);
    EXPECT_FALSE(root.items[2].boolean);
    EXPECT_EQ(root.items[3].text, "a\"\\/\n\t\x01猫🍓");
    // A lone surrogate is accepted and kept as its three-byte encoding, although strict UTF-8 does
    // not allow it.
    EXPECT_EQ(root.items[4].text, "\xed\xa0\x80x");
}

struct BadCase {
    const char* name;
    std::string text;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class JsonReaderErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonReaderErrorTest, Refuses) {
    EXPECT_THROW(JsonReader::Parse(GetParam().text), JsonSyntaxError);
}

// The 300 brackets in TooDeep are properly closed, so only the nesting depth can cause the
// refusal. RawControl holds a real newline inside the string, not an escape.
INSTANTIATE_TEST_SUITE_P(
    Malformed, JsonReaderErrorTest,
    ::testing::Values(BadCase{"Empty", ""}, BadCase{"TrailingText", "{} {}"}, BadCase{"TrailingComma", "[1,]"},
                      BadCase{"UnquotedName", "{a: 1}"}, BadCase{"Unterminated", "\"abc"},
                      BadCase{"RawControl", "\"a\nb\""}, BadCase{"LeadingZero", "01"}, BadCase{"BareMinus", "-"},
                      BadCase{"NoFraction", "1."}, BadCase{"BadEscape", R"("\x")"}, BadCase{"ShortUnicode", R"("\u12")"},
                      BadCase{"InvalidUtf8", "\"\xff\""}, BadCase{"MissingColon", R"({"a" 1})"},
                      BadCase{"TooDeep", std::string(300, '[') + std::string(300, ']')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonReaderTest, ErrorNamesLineAndColumn) {
    try {
        JsonReader::Parse("{\n  \"a\": tru\n}");
        FAIL() << "no error";
    } catch (const JsonSyntaxError& error) {
        // Both counts start at 1, and the column is where the bad word begins: two spaces, "a", a
        // colon and a space fill columns 1 to 7, so tru starts at 8.
        EXPECT_STREQ(error.what(), "JSON line 2 column 8: unexpected character");
    }
}

}  // namespace
}  // namespace app
