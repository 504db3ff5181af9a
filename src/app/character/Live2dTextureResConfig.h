#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;
}

namespace app {

// One built-in part texture and the name records and panels know it by.
struct TextureResConfig {
    std::string FileName;
    std::shared_ptr<engine::Texture2D> Tex;
};

// The built-in part textures, looked up by file name.
struct Live2dTextureResConfig {
    std::vector<std::shared_ptr<TextureResConfig>> Cfg;
    std::unordered_map<std::string, std::shared_ptr<TextureResConfig>> Map;

    // Map becomes every Cfg entry under its FileName.
    void Init();
    // The texture named fileName, or null for a name not in the table.
    std::shared_ptr<engine::Texture2D> GetTex(const std::string& fileName) const;
};

}  // namespace app
