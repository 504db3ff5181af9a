#pragma once

#include "engine/core/Math.h"
#include "engine/media/RectInt.h"
#include "engine/media/Texture2D.h"
#include "engine/render/TriangleRasterizer.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// One RGBA surface drawn by SDL's software renderer, with its own texture
// uploads (re-uploaded only when a Texture2D's version changes) and clip stack.
class SoftwareSurface {
public:
    // Frames a texture may stay unused before its upload is dropped.
    static constexpr std::uint64_t UploadIdleFrames = 120;

    SoftwareSurface(int width, int height);
    ~SoftwareSurface();
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Drops the pixels and uploads; content becomes transparent black.
    void Resize(int width, int height);

    void Clear(Color color);
    void PushClipRect(RectInt rect);
    void PopClipRect();
    void DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // Called once a frame: forgets uploads idle for UploadIdleFrames.
    void EndFrame();

    // The pixels and current clip for drawing straight into them. SDL's queued
    // drawing is flushed first, so it lands before the direct writes; SDL drawing
    // issued later lands after them.
    RasterTarget DirectTarget();

    Texture2D ReadPixels() const;
    void CopyTo(Texture2D& destination) const;  // same size required
    SDL_Surface* sdlSurface() const { return surface_; }

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    void Create(int width, int height);
    void Destroy();
    void ApplyClip();
    SDL_Texture* Uploaded(const Texture2D& texture);

    int width_ = 0;
    int height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<RectInt> clips_;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::uint64_t frame_ = 0;
    // Reused by every DrawTriangles, so steady frames allocate nothing.
    std::vector<SDL_Vertex> sdlVertices_;
};

} // namespace engine
