/*
 * Resolves texture file names through a map built from the configured list; Init must run first,
 * and a repeated name keeps its last entry.
 */
#include "app/character/Live2dTextureResConfig.h"

namespace app {

void Live2dTextureResConfig::Init() {
    Map.clear();
    for (const auto& entry : Cfg) {
        if (entry)
            Map[entry->FileName] = entry;
    }
}

std::shared_ptr<engine::Texture2D> Live2dTextureResConfig::GetTex(const std::string& fileName) const {
    const auto found = Map.find(fileName);
    return found == Map.end() ? nullptr : found->second->Tex;
}

}  // namespace app
