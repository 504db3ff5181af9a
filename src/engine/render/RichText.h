#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextStyle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text with one look.
struct TextSpan {
    std::string text;
    Color color;
    int fontSize = 14;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextSpan& other) const;
};

// The rich-text subset: <color=#RRGGBB> / <color=#RRGGBBAA>, <b>, <i>,
// <size=N>, nested. A tag takes effect only with its matching closing tag in
// proper nesting; unknown, malformed, unclosed or stray tags stay as text.
class RichText {
public:
    static std::vector<TextSpan> Parse(std::string_view text, const TextStyle& base);
    // The whole text as one span in the base look (rich text off).
    static std::vector<TextSpan> Plain(std::string_view text, const TextStyle& base);
};

} // namespace engine
