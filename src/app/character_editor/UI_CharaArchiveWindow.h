#pragma once

#include "app/shell/UI_Base.h"

namespace app {

// The character profile window; its pages arrive with their own issue.
class UI_CharaArchiveWindow : public UI_Base {};

}  // namespace app
