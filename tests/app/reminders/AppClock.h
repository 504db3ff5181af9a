/*
 * Gives tests control of the app's time and zone, and short ways to write times. Local carries no
 * zone, while Utc names an instant: with the clock in Asia/Shanghai, Utc(2024, 5, 1, 0, 30) reads
 * as Local(2024, 5, 1, 8, 30) on the wall.
 */
#pragma once

#include <chrono>
#include <string_view>

#include <date/date.h>
#include <date/tz.h>

#include "app/reminders/TimeManager.h"
#include "engine/core/Clock.h"

namespace app::testing {

// A manual wall clock installed as the app's clock for as long as it lives.
class AppClock {
public:
    explicit AppClock(std::string_view zone = "UTC") : clock_(zone) { TimeManager::Instance().SetClock(&clock_); }
    // This installs null, not the clock that was there before, so an outer AppClock is not active
    // again once a nested one ends.
    ~AppClock() { TimeManager::Instance().SetClock(nullptr); }
    // TimeManager is given the address of clock_, so the object must not be copied.
    AppClock(const AppClock&) = delete;
    AppClock& operator=(const AppClock&) = delete;

    engine::ManualClock& clock() { return clock_; }
    const date::time_zone& zone() const { return *clock_.TimeZone(); }

private:
    engine::ManualClock clock_;
};

inline date::local_seconds Local(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
    return date::local_days{date::year{year} / month / day} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

inline date::sys_seconds Utc(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
    return date::sys_days{date::year{year} / month / day} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

}  // namespace app::testing
