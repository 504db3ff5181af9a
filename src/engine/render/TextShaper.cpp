/*
 * Turns a styled string into positioned lines, glyph-run images and character boxes. Layout
 * answers from a least-recently-used cache or calls Build, which repairs the UTF-8, splits the
 * text into styled spans, measures the characters, breaks lines, finds line heights and then
 * places everything. RunImage keeps a second cache of rendered glyph images, so a new layout can
 * reuse images made for earlier ones. Both caches pair a map with a list in order of use, and the
 * list iterators stored in the map must stay in step with the list.
 */
#include "engine/render/TextShaper.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

// One decoded character, measured before line breaking. The span index leads back to its font and
// colour; advance is in pixels, and 0 for a line feed or when no font was found.
struct Character {
    char32_t codepoint;
    std::size_t byteOffset;  // into the visible text
    std::size_t byteLength;
    std::size_t span;
    float advance;
};

bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// Punctuation that must not start a line.
bool IsClosing(char32_t c)
{
    static constexpr std::u32string_view closing = U"，。！？、；：）」』”’》〉】…,.!?;:)]}%";
    return closing.find(c) != std::u32string_view::npos;
}

// Punctuation that must not end a line.
bool IsOpening(char32_t c)
{
    static constexpr std::u32string_view opening = U"（「『“‘《〈【([{";
    return opening.find(c) != std::u32string_view::npos;
}

// The bans come first and win over the CJK rule. No break goes before a space, so in "a b" the
// space stays on the first line and the break falls before b. Two Latin letters side by side are
// not split here.
bool CanBreakBetween(char32_t before, char32_t after)
{
    if (IsSpace(after) || IsClosing(after) || IsOpening(before)) {
        return false;
    }
    return IsSpace(before) || IsCjk(before) || IsCjk(after);
}

// Floats go in as their bits, so values that differ at all get separate keys, with no rounding to
// text. The text comes last, after fields of known form, so a '|' inside it cannot be taken for a
// separator.
std::string CacheKey(std::string_view text, const TextStyle& s, Vector2 box)
{
    return fmt::format("{}|{}|{:08x}{:08x}{:08x}{:08x}|{}{}{}{}{}|{:08x}|{:08x}{:08x}", s.fontSize,
                       std::bit_cast<std::uint32_t>(s.color.r), std::bit_cast<std::uint32_t>(s.color.g),
                       std::bit_cast<std::uint32_t>(s.color.b), std::bit_cast<std::uint32_t>(s.color.a),
                       static_cast<int>(s.bold), static_cast<int>(s.italic), static_cast<int>(s.alignment),
                       static_cast<int>(s.wrap), static_cast<int>(s.richText),
                       std::bit_cast<std::uint32_t>(s.lineSpacing), std::bit_cast<std::uint32_t>(box.x),
                       std::bit_cast<std::uint32_t>(box.y), text.size()) +
           std::string(text);
}

struct LineRange {
    std::size_t begin;
    std::size_t end;  // exclusive; a '\n' ending the line is not inside
};

// Trailing spaces do not count, so centred and right-aligned lines line up by their last visible
// character: advances 10, 10 and a final space of 5 give 20.
float Width(const std::vector<Character>& chars, LineRange line)
{
    std::size_t end = line.end;
    while (end > line.begin && IsSpace(chars[end - 1].codepoint)) {
        --end;
    }
    float width = 0;
    for (std::size_t i = line.begin; i < end; ++i) {
        width += chars[i].advance;
    }
    return width;
}

// Fills a line as far as it goes, then steps back to the last permitted break. With letters 10
// wide, spaces 5 and maxWidth 40, "ab cde" reaches x = 35 after c; d would make 45, so the line
// ends at index 3, x restarts at 10 for c, and d brings it to 20.
std::vector<LineRange> BreakLines(const std::vector<Character>& chars, bool wrap, float maxWidth)
{
    std::vector<LineRange> lines;
    std::size_t lineStart = 0;
    std::size_t lastBreak = 0;  // 0 = none on this line (a break at lineStart is meaningless)
    float x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        if (c == U'\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastBreak = 0;
            x = 0;
            continue;
        }
        if (i > lineStart && CanBreakBetween(chars[i - 1].codepoint, c)) {
            lastBreak = i;
        }
        // A space may hang past the edge and does not wrap. Requiring i > lineStart leaves at
        // least one character on the line, even one wider than the box, so wrapping never makes an
        // empty line.
        if (wrap && i > lineStart && !IsSpace(c) && x + chars[i].advance > maxWidth) {
            const std::size_t end = lastBreak > lineStart ? lastBreak : i;
            lines.push_back({lineStart, end});
            lineStart = end;
            lastBreak = 0;
            x = 0;
            for (std::size_t k = lineStart; k < i; ++k) {
                x += chars[k].advance;
            }
        }
        x += chars[i].advance;
    }
    // The last line is pushed even when empty: empty text gives one line, and text ending in a
    // line feed gives an empty line after it.
    lines.push_back({lineStart, chars.size()});
    return lines;
}

} // namespace

TextShaper::TextShaper(const Font& font)
    : font_(font)
{
}

std::shared_ptr<const TextLayout> TextShaper::Layout(std::string_view text, const TextStyle& style, Vector2 boxSize)
{
    std::string key = CacheKey(text, style, boxSize);
    if (auto found = layouts_.find(key); found != layouts_.end()) {
        // Moving the node to the front marks it as newest. splice keeps list iterators valid, so
        // the one stored in the map still fits.
        layoutOrder_.splice(layoutOrder_.begin(), layoutOrder_, found->second.second);
        return found->second.first;
    }
    auto layout = Build(text, style, boxSize);
    layoutOrder_.push_front(key);
    layouts_.emplace(std::move(key), std::make_pair(layout, layoutOrder_.begin()));
    if (layouts_.size() > MaxCachedLayouts) {
        // The map entry goes first, because its key is read from the list node removed next.
        // Callers holding the evicted layout keep it alive through their shared_ptr.
        layouts_.erase(layoutOrder_.back());
        layoutOrder_.pop_back();
    }
    return layout;
}

std::shared_ptr<const TextLayout> TextShaper::Build(std::string_view rawText, const TextStyle& style, Vector2 boxSize)
{
    std::string text(rawText);
    // utf8::next throws on malformed input, so bad sequences are replaced first. Byte offsets in
    // the layout therefore refer to the repaired text, not to rawText.
    if (!utf8::is_valid(text.begin(), text.end())) {
        std::string fixed;
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
        text = std::move(fixed);
    }
    const std::vector<TextSpan> spans = style.richText ? RichText::Parse(text, style) : RichText::Plain(text, style);

    auto layout = std::make_shared<TextLayout>();
    layout->boxSize = boxSize;
    std::vector<Character> chars;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        TTF_Font* font = font_.Get(spans[s].fontSize, spans[s].bold, spans[s].italic);
        const std::string& spanText = spans[s].text;
        const std::size_t spanStart = layout->visibleText.size();
        layout->visibleText += spanText;
        auto it = spanText.begin();
        while (it != spanText.end()) {
            const auto start = it;
            const char32_t c = utf8::next(it, spanText.end());
            int advance = 0;
            if (c != U'\n' && font) {
                TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance);
            }
            chars.push_back({c, spanStart + static_cast<std::size_t>(start - spanText.begin()),
                             static_cast<std::size_t>(it - start), s, static_cast<float>(advance)});
        }
    }

    const std::vector<LineRange> ranges = BreakLines(chars, style.wrap && boxSize.x > 0, boxSize.x);
    TTF_Font* baseFont = font_.Get(style.fontSize, style.bold, style.italic);

    // Line metrics first: alignment needs the total height.
    struct Metrics {
        float height;
        float ascent;
    };
    std::vector<Metrics> metrics;
    float totalHeight = 0;
    for (const LineRange& range : ranges) {
        Metrics m{0, 0};
        auto take = [&m](TTF_Font* font) {
            if (font) {
                m.height = std::max(m.height, static_cast<float>(TTF_FontLineSkip(font)));
                m.ascent = std::max(m.ascent, static_cast<float>(TTF_FontAscent(font)));
            }
        };
        // An empty line has no characters to measure, so the base style gives it its height.
        if (range.begin == range.end) {
            take(baseFont);
        }
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const TextSpan& span = spans[chars[i].span];
            take(font_.Get(span.fontSize, span.bold, span.italic));
        }
        metrics.push_back(m);
        totalHeight += m.height * style.lineSpacing;
    }

    // Text taller than the box gets a negative top: a height of 90 in a box of 50 starts at -20
    // when centred and at -40 when aligned to the bottom.
    float top = 0;
    switch (VerticalOf(style.alignment)) {
    case VerticalAlign::Top:
        break;
    case VerticalAlign::Middle:
        top = (boxSize.y - totalHeight) / 2;
        break;
    case VerticalAlign::Bottom:
        top = boxSize.y - totalHeight;
        break;
    }

    float widest = 0;
    for (std::size_t l = 0; l < ranges.size(); ++l) {
        const LineRange range = ranges[l];
        const float width = Width(chars, range);
        widest = std::max(widest, width);
        float left = 0;
        switch (HorizontalOf(style.alignment)) {
        case HorizontalAlign::Left:
            break;
        case HorizontalAlign::Center:
            left = (boxSize.x - width) / 2;
            break;
        case HorizontalAlign::Right:
            left = boxSize.x - width;
            break;
        }
        const float lineHeight = metrics[l].height * style.lineSpacing;
        layout->lines.push_back({top, lineHeight, width, left});

        float x = left;
        std::size_t i = range.begin;
        while (i < range.end) {
            const std::size_t spanIndex = chars[i].span;
            const std::size_t runStart = i;
            const float runX = x;
            while (i < range.end && chars[i].span == spanIndex) {
                layout->characters.push_back({chars[i].byteOffset, {x, top, chars[i].advance, lineHeight},
                                              static_cast<int>(l)});
                x += chars[i].advance;
                ++i;
            }
            const TextSpan& span = spans[spanIndex];
            // Offsets count bytes, not characters: for a one-byte character at 5 followed by a
            // two-byte one at 6, the length is 6 + 2 - 5 = 3.
            const std::string runText =
                layout->visibleText.substr(chars[runStart].byteOffset,
                                           chars[i - 1].byteOffset + chars[i - 1].byteLength - chars[runStart].byteOffset);
            TTF_Font* font = font_.Get(span.fontSize, span.bold, span.italic);
            const float ascent = font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f;
            GlyphRun run;
            run.image = RunImage(runText, span.fontSize, span.bold, span.italic);
            // Runs share a baseline: with a line ascent of 20, a run whose font ascent is 12
            // starts 8 below the line's top.
            run.position = {runX, top + metrics[l].ascent - ascent};
            run.size = run.image ? Vector2{static_cast<float>(run.image->width()), static_cast<float>(run.image->height())}
                                 : Vector2{x - runX, metrics[l].height};
            run.color = span.color;
            // Spaces, a missing font or a failed render give no image. The run is then left out,
            // but its character boxes and advances stay.
            if (run.image) {
                layout->runs.push_back(std::move(run));
            }
        }
        // A '\n' that ends this line gets a zero-width box at the line's end.
        if (range.end < chars.size()) {
            layout->characters.push_back({chars[range.end].byteOffset, {x, top, 0, lineHeight}, static_cast<int>(l)});
        }
        top += lineHeight;
    }

    float unwrappedWidest = 0;
    // With wrapping off only line feeds split the text, so the preferred width does not depend on
    // the box.
    for (const LineRange& range : BreakLines(chars, false, 0)) {
        unwrappedWidest = std::max(unwrappedWidest, Width(chars, range));
    }
    layout->size = {widest, totalHeight};
    layout->preferredWidth = unwrappedWidest;
    layout->preferredHeight = totalHeight;
    return layout;
}

std::shared_ptr<const Texture2D> TextShaper::RunImage(const std::string& text, int size, bool bold, bool italic)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; })) {
        return nullptr;
    }
    // Colour is not in the key: glyphs are rendered white and tinted later, so recoloured text
    // reuses the image.
    const std::string key = fmt::format("{}|{}{}|", size, static_cast<int>(bold), static_cast<int>(italic)) + text;
    if (auto found = runs_.find(key); found != runs_.end()) {
        runOrder_.splice(runOrder_.begin(), runOrder_, found->second.second);
        return found->second.first;
    }
    TTF_Font* font = font_.Get(size, bold, italic);
    if (!font) {
        return nullptr;
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // Failures return before anything is cached, so the same run is tried again the next time a
    // Build needs it.
    if (!rendered) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        return nullptr;
    }
    auto image = std::make_shared<Texture2D>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image->rawData().data() + y * rowBytes, static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    image->Apply();

    runOrder_.push_front(key);
    runs_.emplace(key, std::make_pair(image, runOrder_.begin()));
    if (runs_.size() > MaxCachedRuns) {
        runs_.erase(runOrder_.back());
        runOrder_.pop_back();
    }
    return image;
}

} // namespace engine
