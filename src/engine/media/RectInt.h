/*
 * Integer pixel rectangle with exclusive right and bottom edges, and the clipping of one rectangle
 * by another.
 */
#pragma once

namespace engine {

// A rectangle of whole pixels; x/y is the top-left corner, y grows downwards.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const RectInt&) const = default;

    RectInt Intersect(const RectInt& other) const
    {
        const int left = x > other.x ? x : other.x;
        const int top = y > other.y ? y : other.y;
        const int right = xMax() < other.xMax() ? xMax() : other.xMax();
        const int bottom = yMax() < other.yMax() ? yMax() : other.yMax();
        // Rectangles that are apart or only touch give size zero, not a negative one: x 0 to 4
        // against 4 to 8 has left 4 and right 4.
        if (right <= left || bottom <= top) {
            return {left, top, 0, 0};
        }
        return {left, top, right - left, bottom - top};
    }
};

} // namespace engine
