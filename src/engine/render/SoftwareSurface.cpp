/*
 * Draws clipped, blended triangles into a memory surface through SDL's software renderer and hands
 * the pixels back as copies or as a raw target. SDL queues drawing, so code that reads the pixels
 * flushes first. Triangles go from validation through a cache of texture uploads, keyed by texture
 * id and checked by version, to SDL_RenderGeometry. EndFrame has to be called regularly, since it
 * advances the counter that ages unused uploads out of the cache.
 */
#include "engine/render/SoftwareSurface.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

SDL_Color ToSdl(const Color& c)
{
    const Color32 c32 = Color32::FromColor(c);
    return {c32.r, c32.g, c32.b, c32.a};
}

} // namespace

SoftwareSurface::SoftwareSurface(int width, int height)
{
    Create(width, height);
}

SoftwareSurface::~SoftwareSurface()
{
    Destroy();
}

void SoftwareSurface::Create(int width, int height)
{
    // Sizes are raised to at least 1, so a request for 0 x 300 still gives a valid 1 x 300
    // surface.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        throw std::runtime_error(std::string("Offscreen surface could not be made: ") + SDL_GetError());
    }
    SDL_FillRect(surface_, nullptr, 0);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("Software renderer could not start: ") + SDL_GetError());
    }
}

void SoftwareSurface::Destroy()
{
    // Textures belong to the renderer and the renderer draws into the surface, so they are
    // released in that order. Destroying the renderer first would leave the texture pointers
    // dangling.
    for (auto& [id, upload] : uploads_) {
        SDL_DestroyTexture(upload.texture);
    }
    uploads_.clear();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

void SoftwareSurface::Resize(int width, int height)
{
    // Compares the clamped size: asking for 0 x 0 on a 1 x 1 surface changes nothing and keeps
    // pixels, uploads and clips.
    if (std::max(width, 1) == width_ && std::max(height, 1) == height_) {
        return;
    }
    Destroy();
    clips_.clear();
    Create(width, height);
}

void SoftwareSurface::ApplyClip()
{
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const RectInt& clip = clips_.back();
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SoftwareSurface::Clear(Color color)
{
    if (!clips_.empty() && clips_.back().Empty()) {
        return;
    }
    const SDL_Color c = ToSdl(color);
    // Without blending the colour replaces what is there, alpha included, so clearing to
    // transparent really erases.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // RenderClear ignores the clip rectangle; a filled rectangle honours it.
    SDL_RenderFillRect(renderer_, nullptr);
}

void SoftwareSurface::PushClipRect(RectInt rect)
{
    // Nested clips can only shrink: pushing x 50, width 100 inside a clip of x 0, width 80 leaves
    // x 50, width 30. The result may be empty, which Clear and DrawTriangles take as nothing to
    // draw.
    const RectInt bounds = clips_.empty() ? RectInt{0, 0, width_, height_} : clips_.back();
    clips_.push_back(rect.Intersect(bounds));
    ApplyClip();
}

void SoftwareSurface::PopClipRect()
{
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    ApplyClip();
}

// Reuses the SDL texture while the version matches, refills it in place when only the pixels
// changed, and makes a new one when the size changed too. The cache owns the result; null means
// creation failed.
SDL_Texture* SoftwareSurface::Uploaded(const Texture2D& texture)
{
    Upload& upload = uploads_[texture.id()];
    upload.lastUsedFrame = frame_;
    if (upload.texture && upload.version == texture.version()) {
        return upload.texture;
    }
    int w = 0;
    int h = 0;
    if (upload.texture) {
        SDL_QueryTexture(upload.texture, nullptr, nullptr, &w, &h);
        if (w != texture.width() || h != texture.height()) {
            SDL_DestroyTexture(upload.texture);
            upload.texture = nullptr;
        }
    }
    if (!upload.texture) {
        upload.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           texture.width(), texture.height());
        if (!upload.texture) {
            uploads_.erase(texture.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(upload.texture, nullptr, texture.rawData().data(), texture.width() * 4);
    upload.version = texture.version();
    return upload.texture;
}

void SoftwareSurface::DrawTriangles(const Texture2D* texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices)
{
    // One bad index rejects the whole call before SDL sees it: with 4 vertices, index 4 is out of
    // range, and 5 indices do not make whole triangles.
    if (indices.size() % 3 != 0 ||
        std::any_of(indices.begin(), indices.end(),
                    [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= vertices.size(); })) {
        Log::Error("DrawTriangles: indices do not form triangles over the vertices");
        return;
    }
    if (indices.empty() || (!clips_.empty() && clips_.back().Empty())) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (texture->width() == 0 || texture->height() == 0) {
            return;
        }
        sdlTexture = Uploaded(*texture);
        if (!sdlTexture) {
            return;
        }
    }
    // Positions snap to 1/256 pixel: rounding dust such as 643.99998 for 644 made SDL's
    // rectangle path leave one-pixel seams between the cells of a 9-sliced image.
    const auto snap = [](float value) { return std::round(value * 256.0f) / 256.0f; };
    sdlVertices_.clear();
    for (const Vertex& v : vertices) {
        sdlVertices_.push_back({{snap(v.position.x), snap(v.position.y)}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    // This mode covers untextured triangles; textured ones use the blend mode set on their upload.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, sdlTexture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SoftwareSurface::EndFrame()
{
    SDL_RenderFlush(renderer_);
    ++frame_;
    std::erase_if(uploads_, [this](auto& entry) {
        // The counter has already moved on, so an upload used in the frame just ended has age 1.
        // One last used at count 0 survives through count 120 and goes at 121.
        if (frame_ - entry.second.lastUsedFrame <= UploadIdleFrames) {
            return false;
        }
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

RasterTarget SoftwareSurface::DirectTarget()
{
    SDL_RenderFlush(renderer_);
    // Plain RGBA surfaces (no RLE) keep their pixels in place: no lock is needed.
    const RectInt clip = clips_.empty() ? RectInt{0, 0, width_, height_} : clips_.back();
    return {static_cast<std::uint8_t*>(surface_->pixels), surface_->pitch, width_, height_, clip};
}

Texture2D SoftwareSurface::ReadPixels() const
{
    Texture2D out(width_, height_);
    CopyTo(out);
    return out;
}

void SoftwareSurface::CopyTo(Texture2D& destination) const
{
    if (destination.width() != width_ || destination.height() != height_) {
        throw std::invalid_argument("SoftwareSurface::CopyTo: size differs");
    }
    SDL_RenderFlush(renderer_);
    SDL_LockSurface(surface_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    const auto* source = static_cast<const std::uint8_t*>(surface_->pixels);
    // Rows are copied singly because the surface's pitch may be wider than width * 4, while the
    // texture's rows are tightly packed.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(destination.rawData().data() + y * rowBytes, source + static_cast<std::size_t>(y) * surface_->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(surface_);
}

} // namespace engine
