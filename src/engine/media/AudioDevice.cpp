/*
 * Opens and closes one process-wide mixer output and remembers the format it got. Opening tries
 * the real device first when asked for one, falls back to the silent driver, and throws when that
 * fails too. Opening twice or closing twice does nothing more, and the format queries read zero
 * until an open succeeds.
 */
#include "engine/media/AudioDevice.h"

#include "engine/core/Log.h"
#include "engine/media/StartupError.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

namespace {

struct DeviceState {
    bool open = false;
    AudioMode mode = AudioMode::Silent;
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

constexpr int Frequency = 44100;
constexpr int Channels = 2;
constexpr int ChunkSize = 2048;
constexpr int MixingChannels = 32;

// Releases the audio subsystem again on failure, so a second try with another driver starts
// afresh.
bool TryOpen(const char* driver)
{
    if (driver) {
        // Overrides SDL_AUDIODRIVER from the environment too: silent must stay silent.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    } else {
        // The real device is whatever SDL picks, or SDL_AUDIODRIVER names.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, Channels, ChunkSize) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

void AudioDevice::Open(AudioMode mode)
{
    DeviceState& state = State();
    if (state.open) {
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    bool opened = false;
    if (mode == AudioMode::Device) {
        opened = TryOpen(nullptr);
        if (!opened) {
            Log::Error(fmt::format("No audio device ({}); sound is off", SDL_GetError()));
            // Recorded so that mode() reports what was opened, not what was asked for.
            mode = AudioMode::Silent;
        }
    }
    if (!opened) {
        opened = TryOpen("dummy");
    }
    if (!opened) {
        throw StartupError(std::string("Audio could not start: ") + SDL_GetError());
    }
    Mix_AllocateChannels(MixingChannels);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer may settle on another rate or channel count than requested, so the stored values
    // come from it. A 16-bit format gives 2 bytes per sample.
    Mix_QuerySpec(&frequency, &format, &channels);
    state = {true, mode, frequency, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)};
}

void AudioDevice::Close()
{
    DeviceState& state = State();
    if (!state.open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Back to the defaults, so a later Open starts over.
    state = {};
}

bool AudioDevice::isOpen() { return State().open; }
AudioMode AudioDevice::mode() { return State().mode; }
int AudioDevice::frequency() { return State().frequency; }
int AudioDevice::channels() { return State().channels; }
int AudioDevice::bytesPerSample() { return State().bytesPerSample; }

} // namespace engine
