/*
 * Converts a sprite's pixel rectangle, or one cell of its 9-slice grid, into texture coordinates
 * by dividing by the texture's size at the time of the call.
 */
#include "engine/media/Sprite.h"

#include <array>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture)
    : texture_(std::move(texture))
{
    if (texture_) {
        rect_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
    }
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, SpriteBorder border)
    : texture_(std::move(texture)), rect_(rect), border_(border)
{
}

Rect Sprite::uvRect() const
{
    // Without a texture, or with an empty one, there is no size to divide by.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) {
        return {0, 0, 0, 0};
    }
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Rect Sprite::SliceUvRect(int column, int row) const
{
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) {
        return {0, 0, 0, 0};
    }
    // Four cut lines bound three cells, so column and row must lie in 0 to 2, as c + 1 indexes the
    // far line. With x 10, width 100, left 20 and right 30 the lines are 10, 30, 80 and 110, and
    // column 1 is 50 wide.
    const std::array<float, 4> xs = {rect_.x, rect_.x + border_.left, rect_.x + rect_.width - border_.right,
                                     rect_.x + rect_.width};
    const std::array<float, 4> ys = {rect_.y, rect_.y + border_.top, rect_.y + rect_.height - border_.bottom,
                                     rect_.y + rect_.height};
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    const auto c = static_cast<std::size_t>(column);
    const auto r = static_cast<std::size_t>(row);
    return {xs[c] / w, ys[r] / h, (xs[c + 1] - xs[c]) / w, (ys[r + 1] - ys[r]) / h};
}

} // namespace engine
