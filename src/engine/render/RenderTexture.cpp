/*
 * Pairs a software surface, which receives the drawing, with a texture that shows it. The two meet
 * only in Resolve, while ReadPixels goes straight to the surface.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Camera.h"
#include "engine/render/SoftwareSurface.h"

namespace engine {

// The texture takes its size from the surface, so surface_ must stay declared before texture_.
RenderTexture::RenderTexture(int width, int height)
    : surface_(std::make_unique<SoftwareSurface>(width, height)), texture_(surface_->width(), surface_->height())
{
    // Cameras cannot see this class; the first render texture teaches them its size.
    static const bool taught = [] {
        Camera::SetTextureSizeReader([](const RenderTexture& target) {
            return Vector2{static_cast<float>(target.width()), static_cast<float>(target.height())};
        });
        return true;
    }();
    (void)taught;
}

// Defined here because the header only forward-declares SoftwareSurface, and unique_ptr needs the
// full type to delete it.
RenderTexture::~RenderTexture() = default;

int RenderTexture::width() const { return surface_->width(); }
int RenderTexture::height() const { return surface_->height(); }
const Texture2D& RenderTexture::texture() const { return texture_; }

void RenderTexture::Resolve()
{
    surface_->CopyTo(texture_);
    texture_.Apply();
}

Texture2D RenderTexture::ReadPixels() const
{
    return surface_->ReadPixels();
}

} // namespace engine
