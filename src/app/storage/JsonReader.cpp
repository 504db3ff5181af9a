/*
 * Reads JSON text into a JsonNode tree by recursive descent. Value looks at the first character
 * and picks the method for that kind of value; objects and arrays call Value again for their
 * contents. All of them share one position in the text: each value method begins at its value's
 * first character and leaves the position just past the last. An error throws JsonSyntaxError, so
 * a caller gets a whole tree or none.
 */
#include "app/storage/JsonReader.h"

#include <fmt/format.h>
#include <utf8.h>

namespace app {

namespace {

// Holds only a view, so the text must outlive the parser. One instance parses one document, as the
// position is never reset.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonNode Document() {
        // Checked once up front, which lets StringValue copy raw bytes without looking at their
        // encoding.
        if (!utf8::is_valid(text_.begin(), text_.end()))
            throw JsonSyntaxError("the JSON text is not valid UTF-8");
        JsonNode root = Value(0);
        SkipSpace();
        if (pos_ != text_.size())
            Fail("unexpected text after the end of the document");
        return root;
    }

private:
    [[noreturn]] void Fail(std::string_view what) const {
        std::size_t line = 1;
        std::size_t column = 1;
        // The second bound matters because Escape can step past the end before it fails.
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonSyntaxError(fmt::format("JSON line {} column {}: {}", line, column, what));
    }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // The end of the text reads as '\0', which no caller accepts as a valid character, so callers
    // need no bounds check of their own.
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void Expect(char c) {
        SkipSpace();
        if (Peek() != c)
            Fail(fmt::format("expected '{}'", c));
        ++pos_;
    }

    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word simply compares unequal. What
        // follows the word is left to the caller: in "nullx" the x is refused there.
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    JsonNode Value(int depth) {
        // The root has depth 0 and each container adds 1, so this bounds the recursion and with it
        // the stack use.
        if (depth > JsonReader::MaxDepth)
            Fail("nested too deeply");
        SkipSpace();
        char c = Peek();
        if (c == '{')
            return ObjectValue(depth);
        if (c == '[')
            return ArrayValue(depth);
        if (c == '"')
            return JsonNode::String(StringValue());
        if (c == '-' || (c >= '0' && c <= '9'))
            return NumberValue();
        if (Literal("null"))
            return JsonNode::Null();
        if (Literal("true"))
            return JsonNode::Bool(true);
        if (Literal("false"))
            return JsonNode::Bool(false);
        Fail(pos_ < text_.size() ? "unexpected character" : "unexpected end of the document");
    }

    JsonNode ObjectValue(int depth) {
        JsonNode node = JsonNode::Object();
        ++pos_;
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return node;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"')
                Fail("expected a member name");
            std::string name = StringValue();
            Expect(':');
            // Duplicate names are all kept in order; JsonNode::Find returns the first.
            node.Add(std::move(name), Value(depth + 1));
            SkipSpace();
            // After a comma the loop demands another name, so a comma before the closing brace is
            // an error.
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect('}');
            return node;
        }
    }

    JsonNode ArrayValue(int depth) {
        JsonNode node = JsonNode::Array();
        ++pos_;
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return node;
        }
        for (;;) {
            // A comma before the closing bracket fails in here, because Value accepts no ']'.
            node.items.push_back(Value(depth + 1));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            Expect(']');
            return node;
        }
    }

    bool Digits() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }

    JsonNode NumberValue() {
        std::size_t start = pos_;
        if (Peek() == '-')
            ++pos_;
        // A leading zero stands alone: "01" ends after the 0, and the caller then refuses the 1.
        if (Peek() == '0')
            ++pos_;
        else if (!Digits())
            Fail("malformed number");
        if (Peek() == '.') {
            ++pos_;
            if (!Digits())
                Fail("malformed number");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            if (Peek() == '+' || Peek() == '-')
                ++pos_;
            if (!Digits())
                Fail("malformed number");
        }
        // The sign and digits are kept as written; nothing is converted, so no range is checked
        // here.
        return JsonNode::Number(std::string(text_.substr(start, pos_ - start)));
    }

    unsigned Hex4() {
        // Checked for all four digits at once, so the loop can index without further tests.
        if (pos_ + 4 > text_.size())
            Fail("truncated \\u escape");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            // Each digit shifts the earlier ones up by four bits: "00e9" becomes 0xe9.
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return value;
    }

    // An unpaired surrogate is kept as its own three bytes (WTF-8), as the printer writes it.
    static void AppendCodeUnit(std::string& out, unsigned unit) {
        // The three-byte UTF-8 pattern with 4, 6 and 6 bits: 0xd800 becomes ed a0 80.
        out += static_cast<char>(0xe0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (unit & 0x3f));
    }

    void Escape(std::string& out) {
        char c = Peek();
        // With the text ending after the backslash, c is '\0' and the default case reports it.
        ++pos_;
        switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': break;
        default: Fail("unknown escape");
        }
        unsigned unit = Hex4();
        // A high surrogate followed by a low one makes a single character: d83d and de00 give
        // 0x10000 + 0xf400 + 0x200 = 0x1f600.
        if (unit >= 0xd800 && unit <= 0xdbff && text_.substr(pos_, 2) == "\\u") {
            std::size_t save = pos_;
            pos_ += 2;
            unsigned low = Hex4();
            if (low >= 0xdc00 && low <= 0xdfff) {
                utf8::append(static_cast<char32_t>(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00)),
                             std::back_inserter(out));
                return;
            }
            // The second escape was no low surrogate, so it is rewound and StringValue reads it
            // again as an escape of its own.
            pos_ = save;
        }
        // utf8::append throws on surrogate code points, so lone ones take the other route.
        if (unit >= 0xd800 && unit <= 0xdfff)
            AppendCodeUnit(out, unit);
        else
            utf8::append(static_cast<char32_t>(unit), std::back_inserter(out));
    }

    std::string StringValue() {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                Fail("unterminated string");
            char c = text_[pos_];
            if (c == '"')
                break;
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("control character in a string");
            if (c == '\\') {
                ++pos_;
                Escape(out);
                continue;
            }
            out += c;
            ++pos_;
        }
        ++pos_;
        return out;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

JsonNode JsonReader::Parse(std::string_view text) {
    // The tree owns its strings, so the text may be released once this returns.
    return Parser(text).Document();
}

}  // namespace app
