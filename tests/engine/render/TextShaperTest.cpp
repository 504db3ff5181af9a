/*
 * Lays out short texts with an installed font and checks line breaks, alignment, spacing, runs,
 * caching and font lookup. Expected widths are built from glyph advances that SDL_ttf reports, so
 * they follow the font that was found. A layout holds the text without its tags, a box with a byte
 * offset and line number for each character, and runs that pair an image with a colour and
 * position. The font tests replace the system lookup with small functions to steer which families
 * are found.
 */
#include "engine/media/StartupError.h"
#include "engine/render/Font.h"
#include "engine/render/TextShaper.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

class RenderTextShaper : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = std::make_unique<Font>(Font::Load()); }
    static void TearDownTestSuite() { font_.reset(); }

    // Takes exactly one character, either ASCII or three bytes long in UTF-8; other lengths would
    // be decoded wrongly.
    static float Advance(const char* character, int size)
    {
        int advance = 0;
        TTF_Font* f = font_->Get(size, false, false);
        std::string s(character);
        Uint32 cp = 0;
        // Enough for the test characters: ASCII or one 3-byte UTF-8 sequence.
        if (s.size() == 1) {
            cp = static_cast<unsigned char>(s[0]);
        } else {
            // For 一, bytes E4 B8 80, this joins 4, 38 and 00 into U+4E00. The masks also strip the
            // sign bits that a negative char gains when widened.
            cp = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        }
        TTF_GlyphMetrics32(f, cp, nullptr, nullptr, nullptr, nullptr, &advance);
        return static_cast<float>(advance);
    }

    // The visible characters of each line, in order.
    static std::vector<std::string> Lines(const TextLayout& layout)
    {
        // Sized from the layout's lines, so a line without characters still shows up as an empty
        // string.
        std::vector<std::string> lines(layout.lines.size());
        for (std::size_t i = 0; i < layout.characters.size(); ++i) {
            const CharacterBox& box = layout.characters[i];
            // A character runs up to the next one's offset, or to the end of the text for the
            // last, so multi-byte characters are kept whole.
            const std::size_t end =
                i + 1 < layout.characters.size() ? layout.characters[i + 1].byteOffset : layout.visibleText.size();
            const std::string character = layout.visibleText.substr(box.byteOffset, end - box.byteOffset);
            // A newline has a character box of its own, which the expected lines leave out.
            if (character != "\n") {
                lines[static_cast<std::size_t>(box.line)] += character;
            }
        }
        return lines;
    }

    static std::unique_ptr<Font> font_;
};

std::unique_ptr<Font> RenderTextShaper::font_;

TEST_F(RenderTextShaper, WrapsChineseBetweenAnyCharactersAndLatinAtSpaces)
{
    TextShaper shaper(*font_);
    TextStyle style;
    style.fontSize = 20;
    const float han = Advance("一", 20);
    const float space = Advance(" ", 20);
    const float abc = Advance("a", 20) + Advance("b", 20) + Advance("c", 20);

    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> expected;
    };
    // Widths end between two characters so rounding can't tip a case: 2.5 Chinese characters hold
    // two. In the punctuation case 一二 would fit, but the comma may not start a line, so 二 moves
    // down with it. In the Latin case the second space goes past the width yet stays on the first
    // line.
    const Case cases[] = {
        {"Chinese breaks anywhere", "一二三四五六", han * 2.5f, {"一二", "三四", "五六"}},
        {"closing punctuation stays on its line", "一二，三四", han * 2.5f, {"一", "二，", "三四"}},
        {"Latin at spaces, trailing space hangs", "abc abc abc", abc * 2 + space * 1.5f, {"abc abc ", "abc"}},
        {"long word is cut", "abcabcabc", abc * 2, {"abcabc", "abc"}},
        {"explicit newline", "一\n二", han * 10, {"一", "二"}},
        {"empty line kept", "a\n\nb", han * 10, {"a", "", "b"}},
        {"mixed", "abc 一二三", abc + space + han * 1.5f, {"abc 一", "二三"}},
        {"no wrap without width", "一二三四五六", 0, {"一二三四五六"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = shaper.Layout(c.text, style, {c.width, 500});
        EXPECT_EQ(Lines(*layout), c.expected);
        for (const TextLine& line : layout->lines) {
            if (c.width > 0) {
                // This holds for the hanging space too, so a line's width leaves trailing spaces
                // out.
                EXPECT_LE(line.width, c.width);
            }
        }
    }
}

TEST_F(RenderTextShaper, NoWrapKeepsLinesWhole)
{
    TextShaper shaper(*font_);
    TextStyle style;
    style.wrap = false;
    // The box is far too narrow for either line, so the newline is the one thing that can break
    // them.
    const auto layout = shaper.Layout("一二三四五六\n七", style, {10, 10});
    EXPECT_EQ(Lines(*layout), (std::vector<std::string>{"一二三四五六", "七"}));
    // The preferred width is that of the widest line, here the first.
    EXPECT_FLOAT_EQ(layout->preferredWidth, layout->lines[0].width);
}

TEST_F(RenderTextShaper, AlignsLinesInTheBox)
{
    TextShaper shaper(*font_);
    const Vector2 box{300, 200};
    struct Case {
        TextAnchor anchor;
        float leftFactor;  // of the free width
        float topFactor;   // of the free height
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},      {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 1, 1},     {TextAnchor::UpperRight, 1, 0},
        {TextAnchor::LowerCenter, 0.5f, 1}, {TextAnchor::MiddleLeft, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextStyle style;
        style.alignment = c.anchor;
        const auto layout = shaper.Layout("一二三", style, box);
        ASSERT_EQ(layout->lines.size(), 1u);
        const TextLine& line = layout->lines[0];
        EXPECT_NEAR(line.left, (box.x - line.width) * c.leftFactor, 0.01);
        EXPECT_NEAR(line.top, (box.y - layout->preferredHeight) * c.topFactor, 0.01);
        ASSERT_FALSE(layout->runs.empty());
        // Runs are placed in the same box coordinates as lines, so alignment is already part of
        // their position.
        EXPECT_NEAR(layout->runs[0].position.x, line.left, 0.01);
    }
}

TEST_F(RenderTextShaper, LineSpacingAndSizeTagsChangeLineHeights)
{
    TextShaper shaper(*font_);
    TextStyle style;
    const auto single = shaper.Layout("a\nb", style, {100, 100});
    style.lineSpacing = 2.0f;
    const auto spaced = shaper.Layout("a\nb", style, {100, 100});
    EXPECT_NEAR(spaced->lines[1].top, single->lines[1].top * 2, 0.01);
    // Spacing counts for the last line too: two lines of height h go from 2h to 4h, not to 3h.
    EXPECT_NEAR(spaced->preferredHeight, single->preferredHeight * 2, 0.01);

    style.lineSpacing = 1.0f;
    // The tag enlarges just the line it stands on, and it is removed from the visible text.
    const auto sized = shaper.Layout("<size=40>a</size>\nb", style, {100, 100});
    EXPECT_GT(sized->lines[0].height, sized->lines[1].height);
    EXPECT_EQ(sized->visibleText, "a\nb");
}

TEST_F(RenderTextShaper, RunsCarryTheirColoursAndShareImages)
{
    TextShaper shaper(*font_);
    TextStyle style;
    const auto layout = shaper.Layout("ab<color=#FF0000>cd</color>", style, {500, 50});
    // The change of colour splits the line into two runs, though font and size stay the same.
    ASSERT_EQ(layout->runs.size(), 2u);
    EXPECT_FLOAT_EQ(layout->runs[1].color.g, 0);
    EXPECT_GT(layout->runs[1].position.x, layout->runs[0].position.x);

    // Same characters in the same look: one image.
    const auto other = shaper.Layout("<color=#00FF00>ab</color>", style, {77, 50});
    // The colour is kept in the run, so green text can reuse the same image. The box is 77 wide
    // instead of 500, so this can't be the cached layout coming back.
    EXPECT_EQ(other->runs[0].image, layout->runs[0].image);
}

TEST_F(RenderTextShaper, CachesLayoutsByTextStyleAndBox)
{
    TextShaper shaper(*font_);
    TextStyle style;
    const auto first = shaper.Layout("缓存", style, {100, 40});
    // Compares the returned pointers, so it passes when the very same layout comes back, not just
    // an equal one.
    EXPECT_EQ(shaper.Layout("缓存", style, {100, 40}), first);
    EXPECT_NE(shaper.Layout("缓存", style, {101, 40}), first);
    style.bold = true;
    EXPECT_NE(shaper.Layout("缓存", style, {100, 40}), first);
}

TEST_F(RenderTextShaper, InvalidUtf8IsReplacedNotFatal)
{
    TextShaper shaper(*font_);
    // The bytes FF and FE never occur in UTF-8. The literal is split because b is a hex digit and
    // would become part of the escape.
    const auto layout = shaper.Layout(std::string("a\xFF\xFE") + "b", TextStyle{}, {100, 40});
    EXPECT_EQ(Lines(*layout).size(), 1u);
    EXPECT_EQ(layout->visibleText.front(), 'a');
    EXPECT_EQ(layout->visibleText.back(), 'b');
}

TEST(RenderFont, FindsAnInstalledCjkFont)
{
    const Font font = Font::Load();
    EXPECT_NE(font.Get(18, false, false), nullptr);
    // A different look at the same size has its own font object.
    EXPECT_NE(font.Get(18, true, false), font.Get(18, false, false));
}

TEST(RenderFont, FallsBackToTheSecondFamily)
{
    // A real file is passed off as the second family, so that family needn't be installed.
    const auto real = Font::FontconfigLookup("Noto Sans CJK SC");
    ASSERT_TRUE(real);
    const Font font = Font::Load([&](std::string_view family) -> std::optional<FontFile> {
        if (family == "WenQuanYi Micro Hei") {
            return real;
        }
        return std::nullopt;
    });
    EXPECT_EQ(font.family(), "WenQuanYi Micro Hei");
}

TEST(RenderFont, MissingFontNamesTheDebianPackages)
{
    try {
        // With no family found, the error has to tell the user which packages to install.
        Font::Load([](std::string_view) { return std::optional<FontFile>{}; });
        FAIL() << "no exception";
    } catch (const StartupError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("fonts-noto-cjk"), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-wqy-microhei"), std::string::npos) << message;
    }
}

TEST(RenderFont, UnreadableFontFileIsAStartupError)
{
    // The lookup succeeds but the file can't be opened, which must end in the same error type as a
    // missing font.
    EXPECT_THROW(Font::Load([](std::string_view) { return std::optional<FontFile>{FontFile{"/nonexistent/font.ttc", 0}}; }),
                 StartupError);
    // Fontconfig's matching offers the closest font for an unknown name, so an empty result means
    // such substitutes are turned down.
    EXPECT_FALSE(Font::FontconfigLookup("No Such Family Anywhere"));
}

} // namespace
} // namespace engine
