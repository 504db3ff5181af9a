/*
 * Draws the children into a layer as large as the current target, cuts the layer's alpha by the
 * mask and draws the result back as one quad. BeginChildren must run before EndChildren, which
 * reads the layer and the saved outer target that it leaves behind. The cut is done on the CPU,
 * pixel by pixel, after reading the layer back.
 */
#include "engine/ui/Mask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

// Defined here because destroying the unique_ptr needs the complete RenderTexture type, which the
// header only declares.
Mask::Mask() = default;
Mask::~Mask() = default;

void Mask::BeginChildren(RenderBackend& backend) {
    const int width = backend.targetWidth();
    const int height = backend.targetHeight();
    // The layer is kept between frames and replaced only when the target's size differs.
    if (!layer_ || layer_->width() != width || layer_->height() != height)
        layer_ = std::make_unique<RenderTexture>(width, height);
    // Must be read before the switch below, or EndChildren would draw the layer into itself.
    outer_ = backend.renderTarget();
    backend.SetRenderTarget(layer_.get());
    backend.Clear(Color{0, 0, 0, 0});
}

void Mask::EndChildren(RenderBackend& backend, Camera* camera) {
    backend.SetRenderTarget(outer_);
    Texture2D drawn = layer_->ReadPixels();
    ApplyMask(drawn, camera);
    drawn.Apply();
    backend.DrawQuad(&drawn, Rect{0, 0, 1, 1},
                     Rect{0, 0, static_cast<float>(drawn.width()), static_cast<float>(drawn.height())},
                     Color{1, 1, 1, 1});
}

void Mask::ApplyMask(Texture2D& layer, Camera* camera) const {
    RectTransform* rect = RectOf(const_cast<Mask&>(*this));
    const PixelFrame frame = rect ? PixelFrameOf(*rect, camera, layer.height()) : PixelFrame{};
    // Inverse of the frame's mapping, to find each pixel's place in the mask.
    const Vector2 across{frame.bottomRight.x - frame.bottomLeft.x, frame.bottomRight.y - frame.bottomLeft.y};
    const Vector2 up{frame.topLeft.x - frame.bottomLeft.x, frame.topLeft.y - frame.bottomLeft.y};
    // Zero when the rectangle has collapsed to a line or a point. There is no inverse then, keep
    // stays 0 and the whole layer is hidden.
    const float determinant = across.x * up.y - across.y * up.x;
    std::span<std::uint8_t> bytes = layer.rawData();
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            std::uint8_t* pixel = &bytes[(static_cast<std::size_t>(y) * layer.width() + x) * 4];
            float keep = 0;
            if (determinant != 0) {
                // Half a pixel is added to test the pixel's centre.
                const float px = static_cast<float>(x) + 0.5f - frame.bottomLeft.x;
                const float py = static_cast<float>(y) + 0.5f - frame.bottomLeft.y;
                // Cramer's rule. With across (200, 0), up (0, -100) and a pixel at (50, -25) from
                // the corner, the determinant is -20000 and both u and v are 0.25.
                const float u = (px * up.y - py * up.x) / determinant;
                const float v = (across.x * py - across.y * px) / determinant;
                if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
                    keep = 1;
                    if (maskTexture) {
                        const int tx = std::clamp(static_cast<int>(u * maskTexture->width()), 0, maskTexture->width() - 1);
                        // v grows upwards while texture rows run downwards, hence 1 - v. The clamp
                        // covers the far edge, where a factor of 1 would index one past the last
                        // texel.
                        const int ty = std::clamp(static_cast<int>((1 - v) * maskTexture->height()), 0,
                                                  maskTexture->height() - 1);
                        keep = maskTexture->GetPixel(tx, ty).a;
                    }
                }
            }
            // At alpha 128 a stored colour byte of 100 is brought back to 199 below.
            const float alpha = static_cast<float>(pixel[3]) / 255.0f;
            // The layer was blended onto transparent black, which darkens partly
            // covered pixels: undo that before the alpha is cut.
            if (alpha > 0 && alpha < 1)
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<std::uint8_t>(std::min(255.0f, std::round(pixel[c] / alpha)));
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha * keep * 255.0f));
        }
    }
}

}  // namespace engine
