#pragma once

#include "engine/core/Math.h"
#include "engine/media/Texture2D.h"

#include <memory>

namespace engine {

// Insets of a 9-slice border in texture pixels.
struct SpriteBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// A region of a texture, optionally 9-sliced. rect is in texture pixels with
// the origin at the texture's top-left, like Texture2D's pixels.
class Sprite {
public:
    Sprite() = default;
    // rect defaults to the whole texture.
    explicit Sprite(std::shared_ptr<Texture2D> texture);
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, SpriteBorder border = {});

    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    SpriteBorder border() const { return border_; }
    // rect as texture coordinates in 0..1, origin top-left.
    Rect uvRect() const;
    // UV rectangle of the 9-slice cell (column, row), each 0..2, top-left first.
    Rect SliceUvRect(int column, int row) const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_{0, 0, 0, 0};
    SpriteBorder border_;
};

} // namespace engine
