#include "engine/media/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/media/AudioDevice.h"
#include "engine/core/FileBytes.h"

#include <SDL.h>
#include <SDL_mixer.h>


namespace engine {

AudioClip::AudioClip(Mix_Chunk* chunk, double length, std::string clipName)
    : name(std::move(clipName)), chunk_(chunk), length_(length)
{
}

AudioClip::~AudioClip()
{
    // Safe after the device closed too: the mixer then only frees memory.
    Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes, std::string clipName)
{
    if (!AudioDevice::isOpen()) {
        // Clips decode to the device format, so loading needs a device; tests
        // and tools that never opened one get the silent one.
        AudioDevice::Open(AudioMode::Silent);
    }
    if (bytes.empty()) {
        Log::Error(fmt::format("Audio clip {} is empty", clipName));
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error(fmt::format("Audio clip {} not loaded: {}", clipName, Mix_GetError()));
        return nullptr;
    }
    const double bytesPerSecond =
        static_cast<double>(AudioDevice::frequency()) * AudioDevice::channels() * AudioDevice::bytesPerSample();
    const double length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, length, std::move(clipName)));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& path)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error(fmt::format("Audio file not readable: {}", path.string()));
        return nullptr;
    }
    return FromBytes(*bytes, path.stem().string());
}

} // namespace engine
