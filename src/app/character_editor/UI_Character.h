#pragma once

#include "app/shell/UI_Base.h"

namespace app {

// The character window: here only how the shell enters it; the character and its parts
// menu arrive with their own issue.
class UI_Character : public UI_Base {
public:
    static constexpr const char* Title = "角色";

    // The window was opened from the home screen and offers a way back there.
    bool NeedShowBack = false;

    // Opens the parts editor over the window.
    void OnClickCreate();
};

}  // namespace app
