#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace app {

class UIChara_UploadTexture;
class UI_ColorHandle;
class UI_CreateParts;
class UI_DesignMenuBar;

// The parts menu sheet with its hidden colour picker "ColorHandle".
UI_CreateParts& BuildCreateParts(engine::Transform& parent);
// The hidden custom texture capture: the photo "RImg" under the soft mask "MaskComp", the outer mask "RectRIMG".
UIChara_UploadTexture& BuildUploadTextureWindow(engine::Transform& parent);
// The design bar sheet with its hidden slot buttons' group "ModeContentCanvas".
UI_DesignMenuBar& BuildDesignMenuBar(engine::Transform& parent);

}  // namespace app
