#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

HorizontalAlign HorizontalOf(TextAnchor anchor);
VerticalAlign VerticalOf(TextAnchor anchor);

struct TextStyle {
    int fontSize = 14;          // pixels
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;   // multiple of the font's line height
    bool wrap = true;           // wrap at the box width
    bool richText = true;       // interpret <color>, <b>, <i>, <size>

    bool operator==(const TextStyle& other) const;
};

} // namespace engine
