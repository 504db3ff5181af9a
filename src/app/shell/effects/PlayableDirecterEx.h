#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/PlayableDirector.h"

namespace app {

// Plays a timeline once from its start and reports when it has run to its end.
class PlayableDirecterEx : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> Timeline;
    // Run once at the end of the playback, then dropped; set it before Play.
    std::function<void()> OnCompleted;

    bool IsPlay() const { return isPlay_; }

    // Rewinds to 0 and plays; a playback still running starts over.
    void Play();

    // The end is checked at the physics step.
    void FixedUpdate() override;
    // An interrupted playback reports nothing.
    void OnDisable() override;

private:
    bool isPlay_ = false;
};

}  // namespace app
