/*
 * Moves a playback position forward between 0 and the duration; starting keeps the position and
 * stopping rewinds it.
 */
#include "engine/effects/PlayableDirector.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void PlayableDirector::SetDuration(double seconds) {
    duration_ = std::max(seconds, 0.0);
    // At 8 seconds, a new length of 5 pulls the time back to 5.
    time_ = std::min(time_, duration_);
}

void PlayableDirector::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, duration_); }

void PlayableDirector::Play() { state_ = PlayState::Playing; }

void PlayableDirector::Stop() {
    state_ = PlayState::Paused;
    time_ = 0;
}

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing) return;
    time_ = std::min(time_ + Time::deltaTime(), duration_);
}

}  // namespace engine
