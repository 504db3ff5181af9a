/*
 * Switches a tab between two looks; Awake has to run before Active, which uses the image and the
 * sprite stored there.
 */
#include "app/shell/firstrun/UI_ButtonToggle.h"

#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {

void UI_ButtonToggle::Awake() {
    img = GetComponent<engine::Image>();
    curImgSprite = img->sprite();
}

void UI_ButtonToggle::Active(bool isAct) {
    img->SetSprite(isAct ? ToggleSprite : curImgSprite);
    Title->SetColor(isAct ? Selected : Normal);
}

}  // namespace app
