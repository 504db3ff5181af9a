/*
 * Collects each root canvas into its own draw list, joins the lists' keys into one frame key and
 * draws only if that differs from the key of the last drawn frame. Collecting still runs layout
 * and mesh preparation on a skipped frame.
 */
#include "engine/ui/CanvasFrameRenderer.h"

#include <bit>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {

CanvasFrameRenderer::CanvasFrameRenderer(RenderBackend& backend, Color background)
    : backend_(backend), background_(background) {}

bool CanvasFrameRenderer::DrawFrame(Scene& scene) {
    // Canvases lay out and measure against the frame, not a leftover render target.
    backend_.SetRenderTarget(nullptr);
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(scene);
    // Only grows; surplus lists stay but are neither collected nor drawn.
    if (lists_.size() < canvases.size()) lists_.resize(canvases.size());
    key_.clear();
    key_.push_back(static_cast<std::uint64_t>(backend_.frameWidth()));
    key_.push_back(static_cast<std::uint64_t>(backend_.frameHeight()));
    for (float channel : {background_.r, background_.g, background_.b, background_.a})
        key_.push_back(std::bit_cast<std::uint32_t>(channel));
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        lists_[i].Clear();
        CanvasRenderer::Collect(*canvases[i], backend_.frameHeight(), lists_[i]);
        // The length marks where each canvas's part ends, so entries can't shift between
        // neighbours and still compare equal.
        key_.push_back(lists_[i].key().size());
        key_.insert(key_.end(), lists_[i].key().begin(), lists_[i].key().end());
    }
    if (valid_ && key_ == lastKey_) {
        ++skipped_;
        return false;
    }
    backend_.BeginFrame(background_);
    for (std::size_t i = 0; i < canvases.size(); ++i) lists_[i].Draw(backend_);
    backend_.EndFrame();
    // Swapping keeps both buffers' storage; the old key left in key_ is cleared on the next call.
    lastKey_.swap(key_);
    valid_ = true;
    ++drawn_;
    return true;
}

}  // namespace engine
