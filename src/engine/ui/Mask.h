#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/Texture2D.h"

namespace engine {

class Camera;
class RenderBackend;
class RenderTexture;

// A soft mask: its children are drawn apart and then kept only as much as the
// mask texture's alpha (stretched over this rectangle) allows; nothing shows
// outside the rectangle. Presses are clipped to the rectangle.
class Mask : public Component {
public:
    Mask();
    ~Mask() override;

    std::shared_ptr<Texture2D> maskTexture;

    // Called by the canvas walk around the children.
    void BeginChildren(RenderBackend& backend);
    void EndChildren(RenderBackend& backend, Camera* camera);

private:
    void ApplyMask(Texture2D& layer, Camera* camera) const;

    std::unique_ptr<RenderTexture> layer_;
    RenderTexture* outer_ = nullptr;
};

}  // namespace engine
