#pragma once

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace app {

// A diagnostics window: screen size once, then the clock and the accelerometer every frame.
class UI_Test : public UI_Base {
public:
    static constexpr const char* TimeFormat = "%Y/%m/%d %H:%M:%S";

    engine::Ref<engine::Text> Text_Resolution;
    // Either may be left unset.
    engine::Ref<engine::Text> Text_TimeData;
    engine::Ref<engine::Text> Text_GValue;

    void OnStart() override;
    void Update() override;
};

}  // namespace app
