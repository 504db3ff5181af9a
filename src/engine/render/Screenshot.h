#pragma once

#include "engine/media/Texture2D.h"

#include <filesystem>

namespace engine {

// Writes a texture (e.g. backend.ReadPixels()) as a PNG file, replacing any
// file at `path` atomically. Returns false and logs an error on failure.
bool SavePng(const Texture2D& texture, const std::filesystem::path& path);

} // namespace engine
