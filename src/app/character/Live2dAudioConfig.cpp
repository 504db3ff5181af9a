/*
 * Looks up voice lines by name through Map and at random through Cfg. Init rebuilds Map from Cfg
 * and has to run again after Cfg changes, while random queries read Cfg directly and work without
 * it. Every random index passes through Draw, which checks its range.
 */
#include "app/character/Live2dAudioConfig.h"

#include <random>
#include <stdexcept>

#include <fmt/format.h>

namespace app {

namespace {

// The generator is held by shared_ptr because std::function needs a copyable target; copies of the
// function therefore advance one common sequence.
Live2dAudioConfig::RandomIndex SeededUniform() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator](std::int32_t count) {
        return std::uniform_int_distribution<std::int32_t>(0, count - 1)(*generator);
    };
}

}  // namespace

Live2dAudioConfig::Live2dAudioConfig() : random_(SeededUniform()) {}

Live2dAudioConfig::Live2dAudioConfig(RandomIndex random) : random_(std::move(random)) {
    if (!random_)
        throw std::invalid_argument("an audio table needs a random source");
}

// Null entries are skipped, and of two entries with the same FileName the later one wins.
void Live2dAudioConfig::Init() {
    Map.clear();
    for (const auto& entry : Cfg) {
        if (entry)
            Map[entry->FileName] = entry;
    }
}

std::shared_ptr<engine::AudioClip> Live2dAudioConfig::QueryClip(const std::string& file) const {
    const auto data = QueryData(file);
    return data ? data->Clip : nullptr;
}

std::shared_ptr<AudioData> Live2dAudioConfig::QueryData(const std::string& file) const {
    const auto found = Map.find(file);
    return found == Map.end() ? nullptr : found->second;
}

std::shared_ptr<engine::AudioClip> Live2dAudioConfig::QueryRandomClip() {
    if (Cfg.empty())
        return nullptr;
    // lastIndex starts at -1, which no draw can equal, so the first query draws once. After index
    // 4, draws of 4, 4, 4 give 4 again, so a one-line table still answers.
    std::int32_t index = Draw();
    for (int draw = 1; draw < Draws && index == lastIndex; ++draw)
        index = Draw();
    lastIndex = index;
    const auto& entry = Cfg[static_cast<std::size_t>(index)];
    return entry ? entry->Clip : nullptr;
}

// Leaves lastIndex alone, which is what lets it be const.
std::shared_ptr<AudioData> Live2dAudioConfig::QueryRandomData() const {
    if (Cfg.empty())
        return nullptr;
    return Cfg[static_cast<std::size_t>(Draw())];
}

std::int32_t Live2dAudioConfig::Draw() const {
    const auto count = static_cast<std::int32_t>(Cfg.size());
    const std::int32_t index = random_(count);
    // The source may be supplied by the caller, so its result is checked before it is used as an
    // index.
    if (index < 0 || index >= count)
        throw std::out_of_range(fmt::format("random index {} outside a table of {}", index, count));
    return index;
}

}  // namespace app
