/*
 * Turns an act file into a list of cues and fires them as a timeline advances. Load validates and
 * sorts the cues, and LateUpdate walks them with one index that only moves forward, which works
 * because they are in time order. OnEnable puts the index back to the first cue.
 */
#include "app/character/ActMotionTrack.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/character/Live2dController.h"
#include "charmodel/MotionAnimator.h"
#include "engine/core/Log.h"
#include "engine/effects/PlayableDirector.h"

namespace app {

namespace {

using Json = nlohmann::json;

// A missing fade is fine, as Load falls back to 0, but one of another type is refused here because
// value() would throw on it.
bool IsCue(const Json& cue) {
    return cue.is_object() && cue.contains("time") && cue["time"].is_number() && cue.contains("motion") &&
           cue["motion"].is_string() && (!cue.contains("fade") || cue["fade"].is_number());
}

}  // namespace

ActMotionTrack::ActFile ActMotionTrack::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, bad JSON gives a discarded value that is not an object, so unreadable
    // and malformed files both take the error branch below.
    const Json act = in ? Json::parse(in, nullptr, false) : Json();
    if (!act.is_object() || !act.contains("length") || !act["length"].is_number()) {
        engine::Log::Error("Character act {} has no length", file.string());
        return {};
    }
    ActFile loaded{act["length"].get<double>(), {}};
    if (const auto cues = act.find("cues"); cues != act.end() && cues->is_array()) {
        for (const Json& cue : *cues) {
            if (!IsCue(cue)) {
                engine::Log::Error("Character act {}: a cue without a time and a motion is skipped", file.string());
                continue;
            }
            loaded.cues.push_back({cue["time"].get<double>(), cue["motion"].get<std::string>(), cue.value("fade", 0.0f)});
        }
    }
    // Stable, so cues with the same time keep their file order and the one listed last is
    // cross-faded last.
    std::stable_sort(loaded.cues.begin(), loaded.cues.end(),
                     [](const Cue& a, const Cue& b) { return a.time < b.time; });
    return loaded;
}

void ActMotionTrack::OnEnable() {
    lastTime_ = 0;
    nextCue_ = 0;
}

void ActMotionTrack::LateUpdate() {
    if (!Timeline || !Controller) return;
    const double now = Timeline->time();
    // A timeline started again plays its cues again.
    if (now < lastTime_) nextCue_ = 0;
    lastTime_ = now;
    // One long frame may pass several cues: going from 0.9 to 1.3 fires those at 1.0 and 1.2, in
    // order. Without an animator the cues are still used up.
    for (; nextCue_ < Cues.size() && Cues[nextCue_].time <= now; ++nextCue_) {
        if (Controller->ModelAnim) Controller->ModelAnim->CrossFade(Cues[nextCue_].motion, Cues[nextCue_].fade, 0);
    }
}

}  // namespace app
