/*
 * Sends drawing calls either to the frame's own surface or to a bound render texture, chosen at
 * the moment of the call by current(). BeginFrame and EndFrame unbind the target, so a frame
 * starts and finishes on its own surface. Clip stacks belong to the surfaces, so a clip pushed
 * while one target is bound must be popped while the same one is bound.
 */
#include "engine/render/SoftwareRenderBackend.h"

#include "engine/render/RenderTexture.h"

namespace engine {

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height)
    : frame_(width, height)
{
}

SoftwareSurface& SoftwareRenderBackend::current()
{
    return target_ ? target_->surface() : frame_;
}

const SoftwareSurface& SoftwareRenderBackend::current() const
{
    return target_ ? target_->surface() : frame_;
}

void SoftwareRenderBackend::BeginFrame(Color clear)
{
    SetRenderTarget(nullptr);
    frame_.Clear(clear);
}

void SoftwareRenderBackend::EndFrame()
{
    SetRenderTarget(nullptr);
    frame_.EndFrame();
}

int SoftwareRenderBackend::targetWidth() const { return current().width(); }
int SoftwareRenderBackend::targetHeight() const { return current().height(); }

void SoftwareRenderBackend::Clear(Color color) { current().Clear(color); }
void SoftwareRenderBackend::PushClipRect(RectInt rect) { current().PushClipRect(rect); }
void SoftwareRenderBackend::PopClipRect() { current().PopClipRect(); }

void SoftwareRenderBackend::DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices,
                                          std::span<const int> indices)
{
    current().DrawTriangles(texture, vertices, indices);
}

void SoftwareRenderBackend::SetRenderTarget(RenderTexture* target)
{
    if (target == target_) {
        return;
    }
    if (target_) {
        // What was drawn becomes visible through the render texture's texture().
        target_->surface().EndFrame();
        // EndFrame() has flushed SDL's queued drawing by now, which is why Resolve() comes second.
        // The pointer is not owned, so a target must outlive its binding.
        target_->Resolve();
    }
    target_ = target;
}

Texture2D SoftwareRenderBackend::ReadPixels()
{
    return current().ReadPixels();
}

void SoftwareRenderBackend::ResizeFrame(int width, int height)
{
    frame_.Resize(width, height);
}

} // namespace engine
