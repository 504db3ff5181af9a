#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

// A whole texture (or the part uvRect selects) over its rectangle: photos and
// render textures.
class RawImage : public Graphic {
public:
    const Texture2D* texture() const;
    void SetTexture(std::shared_ptr<Texture2D> texture);
    // Shows what a render texture last received; the render texture must outlive this.
    void SetTexture(RenderTexture* texture);

    // Texture coordinates, origin bottom-left as rectangles are (y up).
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect uvRect);

    // The rectangle takes the texture's size in pixels times the uvRect's extent.
    void SetNativeSize();

protected:
    void BuildMesh(UIMesh& mesh, const GraphicDrawState& state, Color color) override;
    const Texture2D* mainTexture() const override { return texture(); }

private:
    std::shared_ptr<Texture2D> texture_;
    RenderTexture* renderTexture_ = nullptr;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
