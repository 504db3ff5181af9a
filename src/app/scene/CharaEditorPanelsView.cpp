/*
 * Assembles three editor panels as object trees under a given parent. Each builder starts from
 * BuildSheet, adds the panel's component to the sheet, then hangs the children below it and stores
 * their addresses in the component's fields. The fields are therefore filled by the time the
 * caller gets the reference.
 */
#include "app/scene/CharaEditorPanelsView.h"

#include "app/character_editor/UIChara_UploadTexture.h"
#include "app/character_editor/UI_ColorHandle.h"
#include "app/character_editor/UI_CreateParts.h"
#include "app/design/UI_DesignMenuBar.h"
#include "app/scene/PageView.h"
#include "app/scene/ViewBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"

namespace app {

UI_CreateParts& BuildCreateParts(engine::Transform& parent) {
    auto& parts = BuildSheet(parent, "UICreateParts").AddComponent<UI_CreateParts>();
    parts.ColorHandle = &BuildSheet(parts.transform(), "ColorHandle").AddComponent<UI_ColorHandle>();
    return parts;
}

UIChara_UploadTexture& BuildUploadTextureWindow(engine::Transform& parent) {
    auto& window = BuildSheet(parent, "UICharaUploadTextureWindow").AddComponent<UIChara_UploadTexture>();
    engine::GameObject& mask = ViewBuilder::Object(window.transform(), "MaskComp");
    ViewBuilder::Stretch(mask);
    window.MaskComp = &mask.AddComponent<engine::Mask>();
    // The photo hangs under the mask object rather than the window, because a mask clips only what
    // is below it in the tree. RectRIMG is made later as a sibling of the mask, outside that
    // clipping.
    engine::GameObject& photo = ViewBuilder::Object(mask.transform(), "RImg");
    window.RImg = &photo.AddComponent<engine::RawImage>();
    engine::GameObject& outerMask = ViewBuilder::Object(window.transform(), "RectRIMG");
    ViewBuilder::Stretch(outerMask);
    window.RectRIMG = &outerMask.AddComponent<engine::RawImage>();
    return window;
}

UI_DesignMenuBar& BuildDesignMenuBar(engine::Transform& parent) {
    auto& bar = BuildSheet(parent, "UIDesignMenuBar").AddComponent<UI_DesignMenuBar>();
    engine::GameObject& content = ViewBuilder::Object(bar.transform(), "ModeContentCanvas");
    ViewBuilder::Stretch(content);
    bar.ModeContentCanvas = &ViewBuilder::Group(content, false);
    return bar;
}

}  // namespace app
