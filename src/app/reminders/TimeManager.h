#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <date/tz.h>

#include "app/reminders/WeekType.h"
#include "app/shell/Singleton.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Clock;
}

namespace app {

// The app's one clock: the shell calls OnUpdate every frame, and once the local minute
// changes the new date and time are stored and OnTimeChanged is raised. Also the fixed
// tables that turn week days and months into texts.
class TimeManager : public Singleton<TimeManager> {
public:
    // now (local time with its zone), hour, minute, year, month, day, week (0 = Sunday).
    using TimeChangedEvent = engine::UIEvent<date::zoned_seconds, int, int, int, int, int, int>;

    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t Week = 0;
    TimeChangedEvent OnTimeChanged;

    // The wall clock every date of the app is read from; not owned, null unsets it.
    void SetClock(const engine::Clock* clock) { clock_ = clock; }
    // Throws std::logic_error when no clock is set.
    const engine::Clock& GetClock() const;

    void OnUpdate();

    static WeekType GetWeekType(int toggleIndex);
    static std::optional<std::string_view> GetWeekStrValue(int weekValue);
    static std::optional<std::string_view> GetMonthTextForEn(int monthValue);
    static std::string_view GetWeekTextForEn(int weekValue);
    static std::string_view GetWeekTextForSimpleEn(int weekValue);

private:
    friend class Singleton<TimeManager>;
    TimeManager() = default;

    const engine::Clock* clock_ = nullptr;
};

}  // namespace app
