#pragma once

#include "engine/core/Math.h"
#include "engine/media/Texture2D.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A stretch of one line drawn with one look: a white-with-alpha image of its
// glyphs, tinted with `color` when drawn. position is the image's top-left
// relative to the layout box's top-left, in pixels.
struct GlyphRun {
    std::shared_ptr<const Texture2D> image;  // null for a run of spaces only
    Vector2 position;
    Vector2 size;
    Color color;
};

// Where one character landed: for carets and selections.
struct CharacterBox {
    std::size_t byteOffset = 0;  // into the visible text (tags removed)
    Rect rect;                   // relative to the box's top-left, pixels
    int line = 0;
};

struct TextLine {
    float top = 0;       // relative to the box's top
    float height = 0;
    float width = 0;
    float left = 0;      // offset from alignment
};

struct TextLayout {
    std::string visibleText;          // the text with rich-text tags removed
    std::vector<TextLine> lines;
    std::vector<GlyphRun> runs;
    std::vector<CharacterBox> characters;
    Vector2 boxSize;
    Vector2 size;                     // extent of the laid-out lines
    float preferredWidth = 0;         // widest line without wrapping
    float preferredHeight = 0;        // height of all lines as wrapped
};

} // namespace engine
