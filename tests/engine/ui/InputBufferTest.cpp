/*
 * Exercises the text model behind an input field on its own, without scene, font or input events.
 * Text goes in through Insert or SetText, passes the content filter and the character limit, and
 * comes back through Text. Three measures of length appear side by side: the limit counts UTF-16
 * units, the caret counts code points, and the byte offset counts UTF-8 bytes. Editing calls
 * return whether they changed anything.
 */
#include "engine/ui/InputBuffer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A limit of 0 means no limit. The units are the UTF-16 length of what was kept, not of what was
// typed.
struct LimitCase {
    const char* name;
    int limit;
    const char* typed;
    const char* expected;
    std::size_t units;
};

class InputBufferLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(InputBufferLimit, StopsAtTheFirstCharacterPastTheLimit) {
    const LimitCase& c = GetParam();
    InputBuffer buffer;
    buffer.characterLimit = c.limit;
    buffer.Insert(c.typed);
    EXPECT_EQ(buffer.Text(), c.expected);
    EXPECT_EQ(buffer.Utf16Length(), c.units);
}

// Characters here take one unit each except the emoji, which takes two. For "a😀b" with limit 2,
// the a uses 1 and the emoji would make 3, so insertion stops there; the b is dropped as well
// although it would have fitted.
INSTANTIATE_TEST_SUITE_P(
    Utf16Units, InputBufferLimit,
    testing::Values(LimitCase{"Unlimited", 0, "你好世界😀", "你好世界😀", 6},
                    LimitCase{"AsciiCut", 2, "abc", "ab", 2},
                    LimitCase{"ChineseOneUnitEach", 3, "你好世界", "你好世", 3},
                    LimitCase{"EmojiCountsTwoAndDoesNotFitInOne", 1, "😀", "", 0},
                    LimitCase{"EmojiDoesNotSplit", 2, "a😀", "a", 1},
                    LimitCase{"EmojiFitsExactly", 3, "a😀", "a😀", 3},
                    LimitCase{"LaterCharactersAreNotSqueezedIn", 2, "a😀b", "a", 1}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST(InputBuffer, LimitAppliesToTextAlreadyThere) {
    InputBuffer buffer;
    buffer.characterLimit = 4;
    buffer.SetText("名字");
    EXPECT_TRUE(buffer.Insert("ab"));
    // Two units were there already and "ab" brought the total to 4, so nothing more fits and
    // Insert reports that.
    EXPECT_FALSE(buffer.Insert("c"));
    EXPECT_EQ(buffer.Text(), "名字ab");
}

struct FilterCase {
    const char* name;
    ContentType type;
    bool multiLine;
    const char* typed;
    const char* expected;
};

class InputBufferFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(InputBufferFilter, KeepsOnlyWhatTheFieldAccepts) {
    const FilterCase& c = GetParam();
    InputBuffer buffer;
    buffer.contentType = c.type;
    buffer.multiLine = c.multiLine;
    buffer.Insert(c.typed);
    EXPECT_EQ(buffer.Text(), c.expected);
}

// Filtering skips an unwanted character and goes on, unlike the limit, which ends the insertion:
// "1a2b3" keeps all three digits. A minus is taken only at the very start. The invalid byte 0xff
// turns into U+FFFD, written here as its three UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    ContentTypes, InputBufferFilter,
    testing::Values(FilterCase{"IntegerDropsLetters", ContentType::IntegerNumber, false, "1a2b3", "123"},
                    FilterCase{"IntegerMinusOnlyFirst", ContentType::IntegerNumber, false, "-1-2", "-12"},
                    FilterCase{"IntegerSingleMinus", ContentType::IntegerNumber, false, "--5", "-5"},
                    FilterCase{"SingleLineDropsNewline", ContentType::Standard, false, "a\nb", "ab"},
                    FilterCase{"MultiLineKeepsNewline", ContentType::Standard, true, "a\nb", "a\nb"},
                    FilterCase{"ControlCharactersDropped", ContentType::Standard, false, "a\tb\x7f", "ab"},
                    FilterCase{"InvalidUtf8Replaced", ContentType::Standard, false, "a\xff", "a\xef\xbf\xbd"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(InputBuffer, IntegerRefusesDigitBeforeMinus) {
    InputBuffer buffer;
    buffer.contentType = ContentType::IntegerNumber;
    buffer.Insert("-5");
    buffer.MoveHome();
    // The caret stands before the minus, where a 3 would produce "3-5", which is no integer.
    EXPECT_FALSE(buffer.Insert("3"));
    EXPECT_EQ(buffer.Text(), "-5");
}

TEST(InputBuffer, EditingWorksOnWholeCodePoints) {
    InputBuffer buffer;
    buffer.Insert("a😀中");
    // Three code points, although the same text is 4 UTF-16 units and 8 UTF-8 bytes long.
    EXPECT_EQ(buffer.caretPosition(), 3u);
    buffer.MoveLeft();
    // The caret sits between the emoji and the last character, so all four bytes of the emoji must
    // go in one step.
    EXPECT_TRUE(buffer.Backspace());
    EXPECT_EQ(buffer.Text(), "a中");
    EXPECT_EQ(buffer.caretPosition(), 1u);
    EXPECT_EQ(buffer.caretByteOffset(), 1u);
    EXPECT_TRUE(buffer.Delete());
    EXPECT_EQ(buffer.Text(), "a");
    // With nothing after the caret, Delete changes nothing and returns false; Backspace does the
    // same at the start.
    EXPECT_FALSE(buffer.Delete());
    buffer.MoveHome();
    EXPECT_FALSE(buffer.Backspace());
}

TEST(InputBuffer, TypingReplacesTheSelection) {
    InputBuffer buffer;
    buffer.SetText("旧名字");
    buffer.SelectAll();
    EXPECT_TRUE(buffer.HasSelection());
    buffer.Insert("新");
    EXPECT_EQ(buffer.Text(), "新");
    EXPECT_FALSE(buffer.HasSelection());

    buffer.SelectAll();
    EXPECT_TRUE(buffer.Backspace());
    EXPECT_EQ(buffer.Text(), "");
}

TEST(InputBuffer, ArrowCollapsesSelectionToItsSide) {
    InputBuffer buffer;
    buffer.SetText("abcd");
    buffer.SelectAll();
    // The caret jumps to the start of the selection instead of moving one step from its end, which
    // would give 3.
    buffer.MoveLeft();
    EXPECT_EQ(buffer.caretPosition(), 0u);
    EXPECT_FALSE(buffer.HasSelection());
    buffer.SelectAll();
    buffer.MoveRight();
    EXPECT_EQ(buffer.caretPosition(), 4u);
}

TEST(InputBuffer, CompositionShowsAtTheCaretWithoutEnteringTheText) {
    InputBuffer buffer;
    buffer.SetText("ab");
    // SetText leaves the caret at the end, so one step left puts it between a and b, where the
    // composition must appear.
    buffer.MoveLeft();
    EXPECT_EQ(buffer.TextWithComposition("ni"), "anib");
    EXPECT_EQ(buffer.Text(), "ab");
}

}  // namespace
}  // namespace engine
