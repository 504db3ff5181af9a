#include "app/shell/effects/PlayableDirecterEx.h"

#include <utility>

namespace app {

void PlayableDirecterEx::Play() {
    Timeline->SetTime(0);
    Timeline->Play();
    isPlay_ = true;
}

void PlayableDirecterEx::FixedUpdate() {
    if (!isPlay_ || Timeline->time() < Timeline->duration()) return;
    isPlay_ = false;
    Timeline->Stop();
    // Taken out before it runs, so an action that sets the next one keeps it.
    std::function<void()> completed = std::exchange(OnCompleted, nullptr);
    if (completed) completed();
}

void PlayableDirecterEx::OnDisable() { OnCompleted = nullptr; }

}  // namespace app
