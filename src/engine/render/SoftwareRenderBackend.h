#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareSurface.h"

namespace engine {

// Renders every frame into an offscreen surface with SDL's software
// renderer. Needs no display, no SDL_Init(VIDEO) and no SDL_VIDEODRIVER; the
// window presents this same surface, so headless and windowed pixels match.
class SoftwareRenderBackend : public RenderBackend {
public:
    SoftwareRenderBackend(int width, int height);

    void BeginFrame(Color clear) override;
    void EndFrame() override;
    int targetWidth() const override;
    int targetHeight() const override;
    int frameWidth() const override { return frame_.width(); }
    int frameHeight() const override { return frame_.height(); }
    void Clear(Color color) override;
    void PushClipRect(RectInt rect) override;
    void PopClipRect() override;
    void DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void SetRenderTarget(RenderTexture* target) override;
    RenderTexture* renderTarget() const override { return target_; }
    Texture2D ReadPixels() override;

    // Changes the frame size (window resized); takes effect at once.
    void ResizeFrame(int width, int height);
    const SoftwareSurface& frameSurface() const { return frame_; }

private:
    SoftwareSurface& current();
    const SoftwareSurface& current() const;

    SoftwareSurface frame_;
    RenderTexture* target_ = nullptr;
};

} // namespace engine
