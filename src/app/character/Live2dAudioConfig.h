#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
}

namespace app {

// One voice line: its clip, the motion played with it and the bubble text.
struct AudioData {
    std::string FileName;
    std::shared_ptr<engine::AudioClip> Clip;
    // Motion state to cross-fade to while the line plays; empty for none.
    std::string AnimStateName;
    // Speech bubble text; empty for none.
    std::string Content;
    // Seconds the bubble stays and taps are held off.
    float Duration = 0;
};

// A table of voice lines, by name or at random.
class Live2dAudioConfig {
public:
    // A uniformly random index in [0, count), count > 0.
    using RandomIndex = std::function<std::int32_t(std::int32_t count)>;

    // Draws from a generator seeded once per table.
    Live2dAudioConfig();
    explicit Live2dAudioConfig(RandomIndex random);

    std::vector<std::shared_ptr<AudioData>> Cfg;
    std::unordered_map<std::string, std::shared_ptr<AudioData>> Map;

    // Map becomes every Cfg entry under its FileName; an empty table answers every query with none.
    void Init();
    std::shared_ptr<engine::AudioClip> QueryClip(const std::string& file) const;
    std::shared_ptr<AudioData> QueryData(const std::string& file) const;
    // Avoids repeating the last line: up to three draws, the first that differs from the last
    // one returned is taken, the third in any case.
    std::shared_ptr<engine::AudioClip> QueryRandomClip();
    // One draw, repeats allowed; does not count as the last line for QueryRandomClip.
    std::shared_ptr<AudioData> QueryRandomData() const;

private:
    static constexpr int Draws = 3;

    std::int32_t Draw() const;

    RandomIndex random_;
    std::int32_t lastIndex = -1;
};

}  // namespace app
