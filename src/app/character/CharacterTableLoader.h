#pragma once

#include <filesystem>
#include <stdexcept>

#include "app/character/Live2dAudioConfig.h"
#include "app/character/Live2dPosStateConfig.h"
#include "app/character/Live2dTextureResConfig.h"

namespace app {

// A table file that is missing, not JSON, or not shaped as its table.
class TableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the character's editor-made tables from JSON. Files they name are relative to the
// table's folder; one that cannot be loaded leaves its entry without it, with the loader's
// error line. Unknown keys are refused so that a misspelt key is not silently dropped.
//
//   textures:   {"Cfg": [{"FileName": "hair_front_02", "Tex": "textures/hair_front_02.png"}]}
//   voice:      {"Cfg": [{"FileName": "tap_01", "Clip": "voice/tap_01.wav",
//                         "AnimStateName": "Smile", "Content": "...", "Duration": 2.5}]}
//               (AnimStateName and Content default to empty, Duration to 0)
//   placements: {"CenterPos": {"LocalPos": [0, -0.5, 0], "LocalScale": 1}, "CornerPos": ...}
//               (every preset: CenterPos, CornerPos, SWFacePos, SWUpBodyPos,
//                SWBottomBodyPos, SWGlobalPos, HidePos)
//
// The tables come back as the editor made them; their owner calls Init.
class CharacterTableLoader {
public:
    static Live2dTextureResConfig LoadTextureResConfig(const std::filesystem::path& file);
    static Live2dAudioConfig LoadAudioConfig(const std::filesystem::path& file);
    static Live2dAudioConfig LoadAudioConfig(const std::filesystem::path& file, Live2dAudioConfig::RandomIndex random);
    static Live2dPosStateConfig LoadPosStateConfig(const std::filesystem::path& file);
};

}  // namespace app
