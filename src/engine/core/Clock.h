#pragma once

#include <chrono>
#include <string_view>

#include <date/tz.h>

namespace engine {

// Every reading of time goes through a Clock so tests can drive it.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic seconds from an arbitrary origin; frames are timed with it.
    virtual double SteadySeconds() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    virtual const date::time_zone* TimeZone() const = 0;

    // Wall time in TimeZone().
    date::local_seconds LocalNow() const;
    date::local_time<std::chrono::system_clock::duration> LocalNowPrecise() const;
};

// The machine's clocks and its configured time zone (or a named one).
class SystemClock : public Clock {
public:
    SystemClock();
    // Throws std::runtime_error for an unknown zone name.
    explicit SystemClock(std::string_view zoneName);

    double SteadySeconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
    const date::time_zone* TimeZone() const override { return zone_; }

private:
    const date::time_zone* zone_;
    std::chrono::steady_clock::time_point origin_;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    // Throws std::runtime_error for an unknown zone name.
    explicit ManualClock(std::string_view zoneName = "UTC",
                         std::chrono::system_clock::time_point utc = std::chrono::system_clock::time_point{},
                         double steadySeconds = 0);

    double SteadySeconds() const override { return steady_; }
    std::chrono::system_clock::time_point UtcNow() const override;
    const date::time_zone* TimeZone() const override { return zone_; }

    void SetUtc(std::chrono::system_clock::time_point utc);
    // Sets the wall time from a local time in the current zone (earliest
    // instant when ambiguous, the instant after the gap when nonexistent).
    void SetLocal(date::local_seconds local);
    void SetSteadySeconds(double seconds) { steady_ = seconds; }
    void SetTimeZone(std::string_view zoneName);
    // Moves steady and wall time together.
    void Advance(double seconds);

private:
    const date::time_zone* zone_;
    // Wall time is the last set instant plus the seconds advanced since, rounded
    // once: adding 1/30 s frame by frame in whole ticks would lose a tick a frame.
    std::chrono::system_clock::time_point utcBase_;
    double advancedSinceBase_ = 0;
    double steady_;
};

}  // namespace engine
