#pragma once

#include "engine/core/Math.h"
#include "engine/media/PixelBuffer.h"
#include "engine/media/RectInt.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    bool operator==(const Color32&) const = default;

    static Color32 FromColor(const Color& c);
    Color ToColor() const;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// RGBA8 pixels kept on the CPU. Row 0 is the top row of the image (file
// order) and pixel (0, 0) its top-left corner, like the renderer's pixels.
// Writers change the pixels; Apply() bumps version() so a renderer that
// uploaded an older version uploads again.
class Texture2D {
public:
    Texture2D(int width, int height);                                   // transparent black
    Texture2D(int width, int height, PixelBuffer rgba);                 // rgba.size() == w*h*4
    Texture2D(int width, int height, std::span<const std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    // Process-unique identity, stable for the texture's life (never reused).
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    std::string name;

    // Out-of-range coordinates are clamped to the nearest edge pixel.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Out-of-range writes are ignored.
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);
    std::vector<Color32> GetPixels32() const;
    std::vector<Color32> GetPixels32(const RectInt& block) const;  // block is clipped to the texture
    void SetPixels32(std::span<const Color32> pixels);             // whole texture, size must match
    void SetPixels32(const RectInt& block, std::span<const Color32> pixels);
    void Fill(Color32 color);

    // Raw RGBA bytes, rows top to bottom, width*4 bytes per row.
    std::span<const std::uint8_t> rawData() const { return pixels_; }
    std::span<std::uint8_t> rawData() { return pixels_; }

    void Apply() { ++version_; }

    // Replaces size and pixels with the decoded image (PNG or JPEG, detected
    // by its first bytes). On failure logs an error, leaves the texture as it
    // was and returns false.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> EncodeToPNG() const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    static ImageFormat DetectFormat(std::span<const std::uint8_t> bytes);

private:
    int width_;
    int height_;
    PixelBuffer pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

} // namespace engine
