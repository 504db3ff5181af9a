#pragma once

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

#include <memory>
#include <vector>

namespace engine {

// Plays clips through SDL2_mixer. Whether it is playing follows engine time
// (Time::time()): a clip started at t plays until t + length, so the answer is
// the same with or without an audio device and in tests.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;

    // Restarts `clip` from the beginning, stopping what this source plays.
    void Play();
    // Plays `oneShot` once over whatever this source already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    bool isPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    int StartChannel(const AudioClip& played, float volumeScale);
    void HaltChannels();

    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };

    double playingUntil_ = -1;
    std::vector<Playing> channels_;
};

} // namespace engine
