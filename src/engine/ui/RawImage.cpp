/*
 * Shows either a shared Texture2D or a render texture it does not own. Setting one clears the
 * other, so there is one source at a time, and each setter marks the vertices dirty.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/RectTransform.h"
#include "engine/render/RenderTexture.h"

namespace engine {

const Texture2D* RawImage::texture() const {
    if (renderTexture_) return &renderTexture_->texture();
    return texture_.get();
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    renderTexture_ = nullptr;
    SetVerticesDirty();
}

void RawImage::SetTexture(RenderTexture* texture) {
    texture_.reset();
    renderTexture_ = texture;
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
    uvRect_ = uvRect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture2D* shown = texture();
    RectTransform* rect = rectTransform();
    if (!shown || !rect) return;
    // Only the selected part counts: a texture 512 pixels wide with a uvRect width of 0.5 makes
    // the rectangle 256 wide.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(shown->width()) * uvRect_.width);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(shown->height()) * uvRect_.height);
    SetVerticesDirty();
}

void RawImage::BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) {
    // Textures address rows from the top; uvRect counts from the bottom.
    const Rect uv{uvRect_.x, 1 - uvRect_.y - uvRect_.height, uvRect_.width, uvRect_.height};
    // For the bottom quarter, y 0 and height 0.25, uv starts at 0.75 from the top.
    mesh.AddQuad(state.frame, Rect{0, 0, 1, 1}, uv, color);
}

}  // namespace engine
