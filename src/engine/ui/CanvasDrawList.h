#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/RectInt.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Camera;
class Mask;
class RenderBackend;

// What a canvas draws in one frame, in order: graphics with their prepared
// meshes, clips and soft masks around children. Its key is equal for two
// lists that put the same pixels on the same target, so a caller can leave
// an unchanged frame as it is.
class CanvasDrawList {
public:
    void Clear();

    void AddGraphic(Graphic& graphic, const GraphicDrawState& state);
    void PushClip(RectInt pixels);
    void PopClip();
    void BeginMask(Mask& mask, const PixelFrame& frame);
    void EndMask(Mask& mask, Camera* camera);

    void Draw(RenderBackend& backend) const;

    const std::vector<std::uint64_t>& key() const { return key_; }

private:
    enum class Kind : std::uint8_t { Graphic, PushClip, PopClip, BeginMask, EndMask };

    struct Command {
        Kind kind = Kind::Graphic;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        Camera* camera = nullptr;
        GraphicDrawState state;
        RectInt clip;
    };

    void AddKey(Kind kind);

    std::vector<Command> commands_;
    std::vector<std::uint64_t> key_;
};

}  // namespace engine
