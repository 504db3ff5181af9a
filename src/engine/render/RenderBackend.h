#pragma once

#include "engine/core/Math.h"
#include "engine/media/RectInt.h"
#include "engine/media/Texture2D.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Vertex.h"

#include <array>
#include <span>

namespace engine {

class RenderTexture;

// Draws one frame. Pixel coordinates: origin at the target's top-left, y down.
// Drawing goes to the current target: the frame, or a RenderTexture set with
// SetRenderTarget. Each target keeps its own clip stack.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Starts a frame: the frame target becomes current and is cleared.
    virtual void BeginFrame(Color clear) = 0;
    // Ends the frame (the window presents it).
    virtual void EndFrame() = 0;

    // Size of the current target in pixels.
    virtual int targetWidth() const = 0;
    virtual int targetHeight() const = 0;
    // Size of the frame in pixels (the screen).
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;

    // Clears the current target (inside the current clip rectangle).
    virtual void Clear(Color color) = 0;

    // Nested clip rectangles intersect.
    virtual void PushClipRect(RectInt rect) = 0;
    virtual void PopClipRect() = 0;

    // texture null = plain white. Indices index `vertices`, three per triangle.
    virtual void DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;

    // corners in order top-left, top-right, bottom-right, bottom-left (pixels);
    // uvRect in 0..1 with origin at the texture's top-left.
    void DrawQuad(const Texture2D* texture, Rect uvRect, const std::array<Vector2, 4>& corners, Color tint);
    void DrawQuad(const Texture2D* texture, Rect uvRect, Rect pixelRect, Color tint);

    // Draws a laid-out text with its top-left box corner at `origin`; each
    // run's colour is multiplied by `tint` (use tint.a for fading).
    void DrawText(const TextLayout& layout, Vector2 origin, Color tint);

    // nullptr = the frame.
    virtual void SetRenderTarget(RenderTexture* target) = 0;
    virtual RenderTexture* renderTarget() const = 0;

    // The current target's pixels.
    virtual Texture2D ReadPixels() = 0;
};

} // namespace engine
