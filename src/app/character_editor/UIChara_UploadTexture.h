#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace engine {
class Mask;
class RawImage;
class Texture2D;
}  // namespace engine

namespace app {

// Frames a gallery photo under a mask shaped like one part of the character.
class UIChara_UploadTexture : public UI_Base {
public:
    // Receives the captured texture and the name of the file it was saved as.
    using ApplyTexture = std::function<void(std::shared_ptr<engine::Texture2D>, const std::string&)>;

    // The photo.
    engine::Ref<engine::RawImage> RImg;
    // The outer mask over the photo while the user frames it.
    engine::Ref<engine::RawImage> RectRIMG;
    // Cuts the photo to the part's shape.
    engine::Ref<engine::Mask> MaskComp;
    // File-name part of the photo's path.
    std::string fileName;
    // Base name of the file to write.
    std::string saveName;

    void SetMaskTex(std::shared_ptr<engine::Texture2D> outMask, std::shared_ptr<engine::Texture2D> captureMask);
    void Init(ApplyTexture applyTexture, std::shared_ptr<engine::Texture2D> tex, const std::string& fileName,
              const std::string& saveName);

    const ApplyTexture& OnApplyTexture() const { return onApplyTexture; }

private:
    ApplyTexture onApplyTexture;
};

}  // namespace app
