#pragma once

#include "app/shell/UI_Base.h"

namespace app {

// The settings window; its entries arrive with their own issue.
class UI_SettingWindow : public UI_Base {
public:
    static constexpr const char* Title = "设置";
};

}  // namespace app
