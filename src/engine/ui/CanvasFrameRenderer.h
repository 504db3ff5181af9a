#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasDrawList.h"

namespace engine {

class RenderBackend;
class Scene;

// Draws a scene's canvases as whole frames on a backend's frame target. When a
// frame would put the same pixels there as the last one drawn, the frame is
// left as it is: an idle screen costs a walk of the canvases, not a render.
class CanvasFrameRenderer {
public:
    CanvasFrameRenderer(RenderBackend& backend, Color background);

    // Returns whether the frame was drawn; false means the last one still shows it.
    bool DrawFrame(Scene& scene);
    // The next frame is drawn whatever it holds: the target was changed from outside.
    void Invalidate() { valid_ = false; }

    std::uint64_t drawnFrames() const { return drawn_; }
    std::uint64_t skippedFrames() const { return skipped_; }

private:
    RenderBackend& backend_;
    Color background_;
    // Kept between frames so an idle frame allocates nothing.
    std::vector<CanvasDrawList> lists_;
    std::vector<std::uint64_t> key_;
    std::vector<std::uint64_t> lastKey_;
    bool valid_ = false;
    std::uint64_t drawn_ = 0;
    std::uint64_t skipped_ = 0;
};

}  // namespace engine
