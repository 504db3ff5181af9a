/*
 * Turns a sprite, or a plain colour without one, into quads for the Graphic base to draw. The
 * setters store a value and mark the vertices dirty; BuildMesh later reads these fields together
 * with the current rectangle and picks the sliced, filled or plain shape.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(ImageType type) {
    type_ = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    fillClockwise_ = clockwise;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so setting 1.5 on a full image counts as no change and
    // causes no rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float scale) {
    borderScale_ = scale;
    SetVerticesDirty();
}

Vector2 Image::PreferredSize() const {
    if (!sprite_) return Vector2{0, 0};
    return Vector2{sprite_->rect().width, sprite_->rect().height};
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!sprite_ || !rect) return;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect().width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect().height);
    SetVerticesDirty();
}

const Texture2D* Image::mainTexture() const { return sprite_ ? sprite_->texture().get() : nullptr; }

// Returns the part of the rectangle the sprite covers, in fractions of its width and height. The
// full area is returned when the aspect is not kept or when a size would make the divisions below
// meaningless.
Rect Image::AspectArea() {
    RectTransform* rect = rectTransform();
    if (!preserveAspect_ || !sprite_ || !rect || sprite_->rect().height <= 0) return Rect{0, 0, 1, 1};
    const Rect own = rect->rect();
    if (own.width <= 0 || own.height <= 0) return Rect{0, 0, 1, 1};
    const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    const float rectAspect = own.width / own.height;
    const Vector2 pivot = rect->pivot;
    // A sprite wider in proportion fills the width and loses height. A 200x100 sprite in a 100x100
    // rectangle gets height 1 / 2 = 0.5, and with pivot.y 0.5 it starts at 0.25, leaving equal
    // gaps.
    if (spriteAspect > rectAspect) {
        const float height = rectAspect / spriteAspect;
        return Rect{0, (1 - height) * pivot.y, 1, height};
    }
    const float width = spriteAspect / rectAspect;
    return Rect{(1 - width) * pivot.x, 0, width, 1};
}

void Image::BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) {
    const Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
    RectTransform* rect = rectTransform();
    switch (type_) {
    case ImageType::Sliced:
        // The rectangle must have a positive size because the borders are divided by it. Without a
        // sprite or a border there is nothing to slice, and the plain quad below is used.
        if (sprite_ && rect && !sprite_->border().IsZero() && rect->rect().width > 0 && rect->rect().height > 0) {
            const SpriteBorder border = sprite_->border();
            const Rect own = rect->rect();
            const Rect pixels = sprite_->rect();
            // Borders are passed twice: first as fractions of the rectangle, then as fractions of
            // the sprite. With a left border of 10, a scale of 1, a rectangle 200 wide and a
            // sprite 40 wide, they are 0.05 and 0.25.
            mesh.AddSliced(state.frame, uv, border.left * borderScale_ / own.width,
                           border.bottom * borderScale_ / own.height, border.right * borderScale_ / own.width,
                           border.top * borderScale_ / own.height, border.left / pixels.width,
                           border.bottom / pixels.height, border.right / pixels.width, border.top / pixels.height,
                           color);
            return;
        }
        break;
    case ImageType::Filled:
        mesh.AddFilled(state.frame, uv, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, color);
        return;
    case ImageType::Simple:
        break;
    }
    mesh.AddQuad(state.frame, AspectArea(), uv, color);
}

}  // namespace engine
