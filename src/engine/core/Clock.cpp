/*
 * Supplies wall time and steady time, either from the machine or from values set by hand. The
 * local readings are built once in the base class from the virtual UtcNow and TimeZone, so both
 * clocks share them. ManualClock stores a UTC instant plus the seconds advanced since, and its
 * local time follows from these and the zone.
 */
#include "engine/core/Clock.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

const date::time_zone* Zone(std::string_view name) {
    try {
        return date::locate_zone(name);
    } catch (const std::exception&) {
        throw std::runtime_error("unknown time zone: " + std::string(name));
    }
}

}  // namespace

date::local_seconds Clock::LocalNow() const {
    // floor rounds down before 1970 too, where a plain cast would round up towards zero.
    return TimeZone()->to_local(std::chrono::floor<std::chrono::seconds>(UtcNow()));
}

date::local_time<std::chrono::system_clock::duration> Clock::LocalNowPrecise() const {
    return TimeZone()->to_local(UtcNow());
}

SystemClock::SystemClock() : zone_(date::current_zone()), origin_(std::chrono::steady_clock::now()) {}

SystemClock::SystemClock(std::string_view zoneName) : zone_(Zone(zoneName)), origin_(std::chrono::steady_clock::now()) {}

double SystemClock::SteadySeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() const { return std::chrono::system_clock::now(); }

ManualClock::ManualClock(std::string_view zoneName, std::chrono::system_clock::time_point utc, double steadySeconds)
    : zone_(Zone(zoneName)), utcBase_(utc), steady_(steadySeconds) {}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
    return utcBase_ + std::chrono::round<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(advancedSinceBase_));
}

void ManualClock::SetUtc(std::chrono::system_clock::time_point utc) {
    utcBase_ = utc;
    // Seconds advanced before belong to the old instant and would otherwise be added to the new
    // one. Steady time is left alone.
    advancedSinceBase_ = 0;
}

void ManualClock::SetLocal(date::local_seconds local) {
    const date::local_info info = zone_->get_info(local);
    switch (info.result) {
        case date::local_info::unique:
        case date::local_info::ambiguous:
            // Local 12:00 at offset +2 h is 10:00 UTC. For an ambiguous time, first is the period
            // before the change, which gives the earlier instant.
            SetUtc(date::sys_seconds{local.time_since_epoch() - info.first.offset});
            break;
        case date::local_info::nonexistent:
            // The wall clock skipped this time: take the instant the gap ends.
            SetUtc(info.second.begin);
            break;
    }
}

// The UTC instant stays and only local readings shift. An unknown name throws before the
// assignment, so the old zone remains.
void ManualClock::SetTimeZone(std::string_view zoneName) { zone_ = Zone(zoneName); }

void ManualClock::Advance(double seconds) {
    steady_ += seconds;
    advancedSinceBase_ += seconds;
}

}  // namespace engine
