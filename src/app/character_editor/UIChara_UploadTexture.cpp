/*
 * Holds what one framing session needs: the photo, its two masks, the names and the callback that
 * takes the result. SetMaskTex and Init fill separate members, so either may run first.
 */
#include "app/character_editor/UIChara_UploadTexture.h"

#include <filesystem>
#include <utility>

#include "engine/media/Texture2D.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"

namespace app {

void UIChara_UploadTexture::SetMaskTex(std::shared_ptr<engine::Texture2D> outMask,
                                       std::shared_ptr<engine::Texture2D> captureMask) {
    MaskComp->maskTexture = std::move(captureMask);
    RectRIMG->SetTexture(std::move(outMask));
}

void UIChara_UploadTexture::Init(ApplyTexture applyTexture, std::shared_ptr<engine::Texture2D> tex,
                                 const std::string& photoPath, const std::string& partName) {
    onApplyTexture = std::move(applyTexture);
    RImg->SetTexture(std::move(tex));
    // Must follow SetTexture, since the size comes from the texture just assigned.
    RImg->SetNativeSize();
    fileName = std::filesystem::path(photoPath).filename().string();
    saveName = partName;
}

}  // namespace app
