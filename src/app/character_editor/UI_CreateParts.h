#pragma once

#include "app/shell/UI_Base.h"

namespace app {

// The parts editor panel over the character window; its menu arrives with its own issue.
class UI_CreateParts : public UI_Base {};

}  // namespace app
