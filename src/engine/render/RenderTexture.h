#pragma once

#include "engine/media/Texture2D.h"

#include <memory>

namespace engine {

class SoftwareSurface;

// An offscreen target with its own pixels. After it has been drawn into and
// the backend switches away from it, texture() holds what was drawn, so it
// can be shown like any texture (the character camera, texture capture).
class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const;
    int height() const;
    // The last drawn content (transparent black before any drawing).
    const Texture2D& texture() const;
    // Copies the surface into texture() now.
    void Resolve();
    // The pixels drawn so far.
    Texture2D ReadPixels() const;

    SoftwareSurface& surface() { return *surface_; }

private:
    std::unique_ptr<SoftwareSurface> surface_;
    Texture2D texture_;
};

} // namespace engine
