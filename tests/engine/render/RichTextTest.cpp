/*
 * Checks the parser that turns tagged text into styled spans. Each case parses one string with the
 * same base style and compares the whole list, so text, order, style and merging all count. Tags
 * that are unknown, unpaired or malformed must come back as ordinary text.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace engine {
namespace {

const Color White{1, 1, 1, 1};
const Color Grey{0xE0 / 255.0f, 0xE0 / 255.0f, 0xE0 / 255.0f, 1};
// Hex 80 is 128 / 255, slightly more than a half, so 0.5 would not match the parsed colour.
const Color HalfRed{1, 0, 0, 0x80 / 255.0f};

// The defaults mirror the base style of the parser test, so a case spells out only what its tags
// change.
TextSpan Span(std::string text, Color color = White, int size = 14, bool bold = false, bool italic = false)
{
    return {std::move(text), color, size, bold, italic};
}

struct Case {
    const char* name;
    const char* text;
    std::vector<TextSpan> expected;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class RenderRichText : public ::testing::TestWithParam<Case> {};

TEST_P(RenderRichText, ParsesIntoSpans)
{
    TextStyle base;
    base.fontSize = 14;
    EXPECT_EQ(RichText::Parse(GetParam().text, base), GetParam().expected);
}

// In the crossed case <i> finds its closing tag and styles what lies between, including the stray
// </b>, while <b> stays as text. Neighbouring runs with the same style join into one span.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderRichText,
    ::testing::Values(
        Case{"plain", "你好 world", {Span("你好 world")}},
        Case{"colour", "a<color=#E0E0E0>b</color>c", {Span("a"), Span("b", Grey), Span("c")}},
        Case{"colour with alpha", "<color=#FF000080>x</color>", {Span("x", HalfRed)}},
        Case{"size", "<size=20>提示\n</size>", {Span("提示\n", White, 20)}},
        Case{"nested", "<b>a<i>b<color=#E0E0E0>c</color></i></b>",
             {Span("a", White, 14, true), Span("b", White, 14, true, true), Span("c", Grey, 14, true, true)}},
        Case{"same look merges", "<b>a</b><b>b</b>", {Span("ab", White, 14, true)}},
        Case{"unknown tag kept", "<u>x</u>", {Span("<u>x</u>")}},
        Case{"unclosed tag kept", "<b>bold forever", {Span("<b>bold forever")}},
        Case{"stray close kept", "x</i>", {Span("x</i>")}},
        Case{"crossed tags: inner pair only", "<b><i>x</b></i>", {Span("<b>"), Span("x</b>", White, 14, false, true)}},
        Case{"bad colour kept", "<color=red>x</color>", {Span("<color=red>x</color>")}},
        Case{"bad size kept", "<size=0>x</size><size=abc>y</size>", {Span("<size=0>x</size><size=abc>y</size>")}},
        Case{"lone angle brackets", "a < b > c", {Span("a < b > c")}},
        Case{"empty", "", {}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            // Test names may hold only letters, digits and underscores. The cast is needed because
            // isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(RenderRichTextPlain, KeepsTagsAsText)
{
    TextStyle base;
    // Only bold is set, so the expected size 14 and white come from TextStyle's defaults.
    base.bold = true;
    EXPECT_EQ(RichText::Plain("<b>x</b>", base), (std::vector<TextSpan>{Span("<b>x</b>", White, 14, true)}));
}

} // namespace
} // namespace engine
