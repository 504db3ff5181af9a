#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class PlayableDirector;
}

namespace app {

class Live2dController;

// The act's motion track: while the act's timeline plays, each cue cross-fades the character
// to its motion once the timeline passes the cue's time.
class ActMotionTrack : public engine::Component {
public:
    struct Cue {
        double time = 0;
        std::string motion;
        float fade = 0;
    };

    engine::Ref<engine::PlayableDirector> Timeline;
    engine::Ref<Live2dController> Controller;
    // In time order.
    std::vector<Cue> Cues;

    // The act file: {"length": seconds, "cues": [{"time", "motion", "fade"}]}. Missing or
    // malformed: logged, and the act is 0 seconds long with no cues.
    struct ActFile {
        double length = 0;
        std::vector<Cue> cues;
    };
    static ActFile Load(const std::filesystem::path& file);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    double lastTime_ = 0;
    std::size_t nextCue_ = 0;
};

}  // namespace app
