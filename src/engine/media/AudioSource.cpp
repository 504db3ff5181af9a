/*
 * Starts clips on mixer channels and keeps two separate records: an end time on the engine clock,
 * which alone answers isPlaying, and a list of started channels, which serves only for halting
 * them. A clip that finds no free channel therefore still counts as playing until its length has
 * passed.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

void AudioSource::Play()
{
    Stop();
    if (!clip) {
        return;
    }
    StartChannel(*clip, 1.0f);
    playingUntil_ = Time::time() + clip->length();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    if (!oneShot) {
        return;
    }
    StartChannel(*oneShot, volumeScale);
    // The later end wins: with 10 s left on the clip, a 2 s one-shot leaves the end time
    // unchanged.
    playingUntil_ = std::max<double>(playingUntil_, Time::time() + oneShot->length());
}

void AudioSource::Stop()
{
    HaltChannels();
    playingUntil_ = -1;
}

bool AudioSource::isPlaying() const
{
    return Time::time() < playingUntil_;
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    Stop();
}

int AudioSource::StartChannel(const AudioClip& played, float volumeScale)
{
    if (!played.chunk()) {
        return -1;
    }
    // The mixer reuses finished channels, so an entry is ours only while its channel still plays
    // the chunk we started. Other entries are dropped here, which also keeps the list short.
    std::erase_if(channels_, [](const Playing& p) { return !Mix_Playing(p.channel) || Mix_GetChunk(p.channel) != p.chunk; });
    const int channel = Mix_PlayChannel(-1, played.chunk(), 0);
    if (channel < 0) {
        // Timing still follows the clip; only the sound is lost.
        Log::Info(fmt::format("No free mixing channel for {}", played.name));
        return -1;
    }
    Mix_Volume(channel, static_cast<int>(std::clamp(volume * volumeScale, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    channels_.push_back({channel, played.chunk()});
    return channel;
}

void AudioSource::HaltChannels()
{
    for (const Playing& p : channels_) {
        if (Mix_Playing(p.channel) && Mix_GetChunk(p.channel) == p.chunk) {
            Mix_HaltChannel(p.channel);
        }
    }
    channels_.clear();
}

} // namespace engine
