#include "engine/render/RenderTexture.h"

#include "engine/render/SoftwareSurface.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : surface_(std::make_unique<SoftwareSurface>(width, height)), texture_(surface_->width(), surface_->height())
{
}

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
