#pragma once

#include <cstddef>

#include <date/tz.h>

#include "app/shell/UI_Base.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace app {

// The top status bar: the time as hh:mm, redrawn on every minute tick of the clock.
class UI_TopStatusWindow : public UI_Base {
public:
    engine::Ref<engine::Text> TimeText;

    void OnStart() override;
    void OnDestroy() override;
    void UpdateTimeData(const date::zoned_seconds& now, int hour, int minute, int year, int month, int day,
                        int week);

private:
    // The clock outlives the scene, so the listener leaves with the bar.
    std::size_t timeListener_ = 0;
};

}  // namespace app
