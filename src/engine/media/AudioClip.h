#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine {

// A decoded sound (WAV or OGG) ready for SDL2_mixer. Needs an open
// AudioDevice (headless opens a silent one) to decode.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // nullptr and a Log::Error line when the file is missing or not a sound.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromBytes(std::span<const std::uint8_t> bytes, std::string name);

    std::string name;
    // Seconds of sound at the device's rate.
    double length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    AudioClip(Mix_Chunk* chunk, double length, std::string name);

    Mix_Chunk* chunk_;
    double length_;
};

} // namespace engine
