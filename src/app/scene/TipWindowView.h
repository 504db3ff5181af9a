#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_TipWindow;

// The tip window over the whole canvas, with its items from bottom to top: the letter,
// the two agreement panels, the five dialogs, the toasts and the input mask. Objects are
// named after the fields that refer to them ("UITipWindow/ConfirmItem/BtnClick").
UI_TipWindow& BuildTipWindow(engine::Transform& parent);

}  // namespace app
