#pragma once

namespace engine {
class CanvasGroup;
}

namespace app {

class UIUtility {
public:
    // A group counts as shown at alpha 1 or more; a half-faded group counts as
    // hidden, so hiding it leaves it as it is and showing it makes it fully visible.
    static void SetCanvasActive(engine::CanvasGroup& canvas, bool active);
};

}  // namespace app
