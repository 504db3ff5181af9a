#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/media/Texture2D.h"

namespace charmodel {

// What the caller's loader is asked for: a file's bytes, its text, or a decoded texture.
enum class AssetType { Bytes, Text, Texture };

// std::monostate when the loader cannot provide the asset.
using Asset = std::variant<std::monostate, std::vector<std::uint8_t>, std::string, std::shared_ptr<engine::Texture2D>>;

// Handed in by the caller, so the runtime never touches the file system itself.
using AssetLoader = std::function<Asset(AssetType, const std::string& absolutePath)>;

}  // namespace charmodel
