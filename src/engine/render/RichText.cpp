/*
 * Turns marked-up text into a flat list of spans, each carrying its complete look. Parse cuts the
 * text into tokens, pairs opening tags with closing ones, and only then walks the tokens with a
 * stack of looks. Pairing comes first because a tag without a partner is kept as visible text,
 * which cannot be known when the tag is read. Tokens are views into the caller's text, while the
 * spans own copies.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class TokenKind { Text, Open, Close };

struct Token {
    TokenKind kind = TokenKind::Text;
    // The token exactly as written, brackets included, so that an unpaired tag can be put back
    // unchanged.
    std::string_view raw;
    std::string_view name;   // "b", "i", "color", "size"
    Color color{};
    int size = 0;
    // Set by MatchTags; a tag left at false is output as text.
    bool matched = false;
};

std::optional<int> HexByte(std::string_view two)
{
    int value = 0;
    auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // from_chars stops quietly at the first bad character: "1g" yields 1 with `end` one short,
    // which this check rejects.
    if (ec != std::errc{} || end != two.data() + two.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color> ParseHexColor(std::string_view value)
{
    if (value.size() != 7 && value.size() != 9) {
        return std::nullopt;
    }
    if (value[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts at 1, so the short form is opaque. "#FF8000" has 7 characters, so the loop
    // reads at offsets 1, 3 and 5, giving 1, 128/255 and 0.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        auto byte = HexByte(value.substr(1 + i * 2, 2));
        if (!byte) {
            return std::nullopt;
        }
        channels[i] = *byte / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Accepts a whole decimal number from 1 to 1000; "12px" fails because digits must fill the value.
std::optional<int> ParseSize(std::string_view value)
{
    int size = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (ec != std::errc{} || end != value.data() + value.size() || size <= 0 || size > 1000) {
        return std::nullopt;
    }
    return size;
}

// Reads the tag at the start of `text` (which begins with '<'), or nullopt
// when it is not one of ours.
std::optional<Token> ReadTag(std::string_view text)
{
    // The tag ends at the first '>'. In "<x <b>" the first try sees the body "x <b" and fails, and
    // Tokenize then moves on and finds "<b>".
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    Token token;
    token.raw = text.substr(0, close + 1);
    std::string_view body = text.substr(1, close - 1);
    if (!body.empty() && body[0] == '/') {
        token.kind = TokenKind::Close;
        token.name = body.substr(1);
        if (token.name == "b" || token.name == "i" || token.name == "color" || token.name == "size") {
            return token;
        }
        return std::nullopt;
    }
    token.kind = TokenKind::Open;
    // The comparison is exact, so "<B>" and "<b >" remain text.
    if (body == "b" || body == "i") {
        token.name = body;
        return token;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    token.name = body.substr(0, equals);
    const std::string_view value = body.substr(equals + 1);
    if (token.name == "color") {
        if (auto color = ParseHexColor(value)) {
            token.color = *color;
            return token;
        }
    } else if (token.name == "size") {
        if (auto size = ParseSize(value)) {
            token.size = *size;
            return token;
        }
    }
    return std::nullopt;
}

// Splits "a<b>c" into "a", "<b>" and "c". Joined in order, the raw parts give back the whole
// input.
std::vector<Token> Tokenize(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    std::size_t i = 0;
    // Emits the plain text pending since textStart; it must run before a tag is pushed to keep the
    // order.
    auto flushText = [&](std::size_t end) {
        if (end > textStart) {
            Token plain;
            plain.raw = text.substr(textStart, end - textStart);
            tokens.push_back(plain);
        }
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text.substr(i))) {
                flushText(i);
                tokens.push_back(*tag);
                i += tag->raw.size();
                textStart = i;
                continue;
            }
        }
        ++i;
    }
    flushText(text.size());
    return tokens;
}

// A closing tag pairs only with the innermost tag still open. In "<b><i>x</b>" the open <i> blocks
// </b>, so all three tags stay text; in "<b>x</i></b>" the stray </i> is skipped and the bold pair
// matches.
void MatchTags(std::vector<Token>& tokens)
{
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == TokenKind::Close && !open.empty() &&
                   tokens[open.back()].name == tokens[i].name) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

TextSpan BaseSpan(const TextStyle& base)
{
    return {"", base.color, base.fontSize, base.bold, base.italic};
}

bool SameLook(const TextSpan& a, const TextSpan& b)
{
    return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic;
}

// Joins text to the previous span when the look is the same, so "a</i>b" comes out as one span
// although it is three tokens. Empty text adds nothing, so an empty input gives an empty list.
void Append(std::vector<TextSpan>& spans, const TextSpan& look, std::string_view text)
{
    if (text.empty()) {
        return;
    }
    if (!spans.empty() && SameLook(spans.back(), look)) {
        spans.back().text += text;
        return;
    }
    TextSpan span = look;
    span.text = std::string(text);
    spans.push_back(std::move(span));
}

} // namespace

bool TextSpan::operator==(const TextSpan& other) const
{
    return text == other.text && SameLook(*this, other);
}

std::vector<TextSpan> RichText::Parse(std::string_view text, const TextStyle& base)
{
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);
    // The base look stays at the bottom: matched tags come in nested pairs, so each pop undoes an
    // earlier push and back() is valid throughout.
    std::vector<TextSpan> looks{BaseSpan(base)};
    std::vector<TextSpan> spans;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Text || !token.matched) {
            Append(spans, looks.back(), token.raw);
        } else if (token.kind == TokenKind::Open) {
            // Copies the enclosing look and changes one property, so nested tags add up: <size=20>
            // inside <b> is bold at 20.
            TextSpan look = looks.back();
            if (token.name == "b") {
                look.bold = true;
            } else if (token.name == "i") {
                look.italic = true;
            } else if (token.name == "color") {
                look.color = token.color;
            } else {
                look.fontSize = token.size;
            }
            looks.push_back(look);
        } else {
            looks.pop_back();
        }
    }
    return spans;
}

std::vector<TextSpan> RichText::Plain(std::string_view text, const TextStyle& base)
{
    std::vector<TextSpan> spans;
    Append(spans, BaseSpan(base), text);
    return spans;
}

} // namespace engine
