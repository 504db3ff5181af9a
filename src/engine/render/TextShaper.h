#pragma once

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextStyle.h"

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Lays text out in a box: rich text, wrapping (CJK between any two
// characters, Latin at spaces), explicit "\n", alignment and line spacing.
// A box width of 0 or less means no wrapping (measuring). Positions are
// relative to the box's top-left; lines may overflow the box, clipping is
// the caller's. Results are cached by (text, style, box) and glyph-run images by their
// characters and look, so an unchanged text is a lookup.
class TextShaper {
public:
    static constexpr std::size_t MaxCachedLayouts = 1024;
    static constexpr std::size_t MaxCachedRuns = 4096;

    explicit TextShaper(const Font& font);

    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style, Vector2 boxSize);

    const Font& font() const { return font_; }

private:
    std::shared_ptr<const TextLayout> Build(std::string_view text, const TextStyle& style, Vector2 boxSize);
    std::shared_ptr<const Texture2D> RunImage(const std::string& text, int size, bool bold, bool italic);

    const Font& font_;
    std::list<std::string> layoutOrder_;  // most recent first
    std::unordered_map<std::string, std::pair<std::shared_ptr<const TextLayout>, std::list<std::string>::iterator>> layouts_;
    std::list<std::string> runOrder_;
    std::unordered_map<std::string, std::pair<std::shared_ptr<const Texture2D>, std::list<std::string>::iterator>> runs_;
};

} // namespace engine
