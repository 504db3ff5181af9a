#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class PlayState { Paused, Playing };

// Plays a timeline of a given length on engine time (scaled, advanced in
// Update). At the end the time holds at the duration and the director keeps
// playing until stopped, so a watcher can see that the end was reached.
class PlayableDirector : public Component {
public:
    double duration() const { return duration_; }
    // Negative lengths count as 0.
    void SetDuration(double seconds);

    double time() const { return time_; }
    // Clamped to 0..duration.
    void SetTime(double seconds);

    PlayState state() const { return state_; }
    // Plays from the current time.
    void Play();
    // Halts and rewinds to 0.
    void Stop();

    void Update() override;

private:
    double duration_ = 0;
    double time_ = 0;
    PlayState state_ = PlayState::Paused;
};

}  // namespace engine
