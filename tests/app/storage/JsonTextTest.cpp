/*
 * Checks how JsonText turns floats and strings into JSON text and how it counts UTF-16 units.
 * Tables of single values pin exact spellings, and a sweep over bit patterns checks that finite
 * floats survive a round trip through strtof. The calls under test are static and the tests share
 * no state, so they can run in any order.
 */
#include "app/storage/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace app {
namespace {

// Copies the bits with memcpy, so the exact pattern arrives without a numeric conversion:
// FromBits(1) is the smallest subnormal, not 1.0f.
float FromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct FloatCase {
    float value;
    const char* text;  // as the platform's printer spells it
    friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.text; }
};

class JsonTextFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(JsonTextFloatTest, SpellsLikeThePlatform) {
    EXPECT_EQ(JsonText::Float(GetParam().value), GetParam().text);
}

// The rows sit on both sides of the switch to exponent form: 1e6 stays plain but 1e7 does not,
// 1e-4 stays plain but 1e-5 does not. NaN and the infinities are expected in quotes because JSON
// has no number for them.
INSTANTIATE_TEST_SUITE_P(
    Spellings, JsonTextFloatTest,
    ::testing::Values(FloatCase{0.0f, "0"}, FloatCase{-0.0f, "-0"}, FloatCase{2.0f, "2"},
                      FloatCase{0.35f, "0.35"}, FloatCase{-12.5f, "-12.5"},
                      FloatCase{1.0f / 3.0f, "0.333333343"},          // 7 digits do not read back
                      FloatCase{1048576.125f, "1048576.13"},           // half rounds away from zero
                      FloatCase{1234567.5f, "1234567.5"}, FloatCase{1e6f, "1000000"},
                      FloatCase{1e7f, "1E+07"}, FloatCase{1e10f, "1E+10"}, FloatCase{1e-4f, "0.0001"},
                      FloatCase{1e-5f, "1E-05"}, FloatCase{-1.40660768e-05f, "-1.40660768E-05"},
                      FloatCase{FromBits(1), "1.401298E-45"},
                      FloatCase{std::numeric_limits<float>::max(), "3.40282347E+38"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
                      FloatCase{std::numeric_limits<float>::infinity(), "\"Infinity\""},
                      FloatCase{-std::numeric_limits<float>::infinity(), "\"-Infinity\""}));

TEST(JsonTextTest, EveryFiniteSpellingReadsBackToTheSameFloat) {
    // A stride through all bit patterns: every exponent and many mantissas.
    for (std::uint64_t bits = 0; bits < 0x100000000ull; bits += 0x10001ull) {
        // The counter is 64 bits wide because a 32-bit one would wrap after 0xFFFFFFFF and never
        // end the loop.
        float value = FromBits(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(value))
            continue;
        std::string text = JsonText::Float(value);
        float back = std::strtof(text.c_str(), nullptr);
        // Compares bits, which is stricter than ==, since that treats 0 and -0 as equal.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

struct QuoteCase {
    const char* name;
    std::string utf8;
    std::string quoted;
    friend void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }
};

class JsonTextQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(JsonTextQuoteTest, EscapesOnlyWhatItMust) {
    EXPECT_EQ(JsonText::Quote(GetParam().utf8), GetParam().quoted);
}

// The NUL is appended by count because a literal would end at it. The bytes ED A0 80 decode to
// D800, half a surrogate pair, so they must come out as an escape.
INSTANTIATE_TEST_SUITE_P(
    Strings, JsonTextQuoteTest,
    ::testing::Values(QuoteCase{"Plain", "hair_front_02", "\"hair_front_02\""},
                      QuoteCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                      QuoteCase{"NamedControls", "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
                      QuoteCase{"OtherControls", std::string("\x01\x1f", 2) + std::string(1, '\0'),
                                "\"\\u0001\\u001f\\u0000\""},
                      QuoteCase{"CjkAndEmojiRaw", "草莓 & 猫 🍓", "\"草莓 & 猫 🍓\""},
                      QuoteCase{"DeleteAndSlashRaw", "\x7f/", "\"\x7f/\""},
                      QuoteCase{"LoneSurrogate", "a\xed\xa0\x80z", "\"a\\ud800z\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A character above U+FFFF takes two UTF-16 units, so the emoji and x give 2 + 1 = 3.
TEST(JsonTextTest, Utf16LengthCountsSurrogatePairsTwice) {
    EXPECT_EQ(JsonText::Utf16Length("abc"), 3u);
    EXPECT_EQ(JsonText::Utf16Length("草莓"), 2u);
    EXPECT_EQ(JsonText::Utf16Length("🍓x"), 3u);
}

}  // namespace
}  // namespace app
