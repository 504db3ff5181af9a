/*
 * Splits a combined text anchor into its horizontal and vertical parts, which the shaper uses to
 * place lines in their box, and compares styles field by field.
 */
#include "engine/render/TextStyle.h"

namespace engine {

HorizontalAlign HorizontalOf(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return HorizontalAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return HorizontalAlign::Right;
    // Anchors not listed above, unknown values included, count as left.
    default:
        return HorizontalAlign::Left;
    }
}

VerticalAlign VerticalOf(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return VerticalAlign::Middle;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        return VerticalAlign::Bottom;
    default:
        return VerticalAlign::Top;
    }
}

// Floats are compared exactly, with no tolerance. A new field has to be added here and to the
// shaper's CacheKey, or styles that differ in it would count as the same.
bool TextStyle::operator==(const TextStyle& other) const
{
    return fontSize == other.fontSize && color.r == other.color.r && color.g == other.color.g &&
           color.b == other.color.b && color.a == other.color.a && bold == other.bold && italic == other.italic &&
           alignment == other.alignment && lineSpacing == other.lineSpacing && wrap == other.wrap &&
           richText == other.richText;
}

} // namespace engine
