#pragma once

namespace engine {

enum class AudioMode { Device, Silent };

// Opens SDL2_mixer once for the process. Silent mode uses SDL's dummy audio
// driver, so no sound card is needed and nothing is heard; clips still decode
// and AudioSource timing is the same. If the real device cannot be opened the
// silent driver is used instead (logged), since sound is not essential.
class AudioDevice {
public:
    // Throws StartupError when even the silent driver fails.
    static void Open(AudioMode mode);
    static void Close();
    static bool isOpen();
    static AudioMode mode();
    static int frequency();
    static int channels();
    static int bytesPerSample();
};

} // namespace engine
