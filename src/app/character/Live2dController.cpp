#include "app/character/Live2dController.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"

namespace app {

void Live2dController::PlayWelcomeAudio() { PlayBlockingClip(WelcomeClip); }

void Live2dController::PlayFirstLookAudio() { PlayBlockingClip(FirstLookClip); }

engine::AudioSource& Live2dController::Audio() {
    if (!AudioComp) {
        engine::AudioSource* own = GetComponent<engine::AudioSource>();
        AudioComp = own ? own : &gameObject().AddComponent<engine::AudioSource>();
    }
    return *AudioComp;
}

void Live2dController::PlayBlockingClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource& audio = Audio();
    if (audio.isPlaying()) audio.Stop();
    audio.PlayOneShot(clip);
    AudioBlocked = true;
}

}  // namespace app
