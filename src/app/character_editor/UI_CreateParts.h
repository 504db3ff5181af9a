#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace app {

class UI_ColorHandle;

// The parts editor panel over the character window; its menu arrives with its own issue.
class UI_CreateParts : public UI_Base {
public:
    // The colour picker.
    engine::Ref<UI_ColorHandle> ColorHandle;
};

}  // namespace app
