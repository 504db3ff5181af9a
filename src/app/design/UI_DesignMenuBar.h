#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace app {

// The design menu bar: here only the character widget instance the first run looks for.
class UI_DesignMenuBar : public UI_Base {
public:
    // The loaded character widget's instance, none while no widget is loaded.
    engine::Ref<engine::GameObject> curCharaIns;
};

}  // namespace app
