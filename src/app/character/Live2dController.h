#pragma once

#include <memory>

#include "app/shell/SingletonMono.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace app {

// The character controller: here only its voice greetings and whether taps are answered.
class Live2dController : public SingletonMono<Live2dController> {
public:
    // Taps on the character are answered; also switched by other windows.
    bool CanInteract = false;
    // Plays all voice lines; when unset, the source on the controller's own object.
    engine::Ref<engine::AudioSource> AudioComp;
    std::shared_ptr<engine::AudioClip> WelcomeClip;
    std::shared_ptr<engine::AudioClip> FirstLookClip;
    // A one-shot line is playing; taps wait for it to end.
    bool AudioBlocked = false;

    void PlayWelcomeAudio();
    void PlayFirstLookAudio();

private:
    engine::AudioSource& Audio();
    void PlayBlockingClip(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace app
