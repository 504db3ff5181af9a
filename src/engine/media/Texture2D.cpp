/*
 * Holds an image as RGBA bytes in memory, with pixel access, PNG and JPEG loading, and encoding.
 * Reads and writes go to pixels_, four bytes a pixel, row after row from the top. Pixel setters
 * and Fill() leave the version alone, so a caller finishes a batch of writes with Apply();
 * LoadImage() calls it itself. The constructors and LoadImage() keep the buffer at width * height
 * * 4 bytes, which the index arithmetic relies on.
 */
#include "engine/media/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::uint64_t NextTextureId()
{
    // Relaxed order is enough: the ids only have to differ, and they order no other memory. The
    // first id handed out is 1.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint8_t ToByte(float channel)
{
    // Clamping first keeps the result within a byte; rounding then takes 0.5 to 127.5 and on to
    // 128, where a plain cast would give 127.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

std::size_t ByteCount(int width, int height)
{
    if (width < 0 || height < 0) {
        throw std::invalid_argument("Texture2D size must not be negative");
    }
    // Widened before multiplying, since 30000 x 30000 x 4 is 3.6 billion and would overflow an
    // int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

Color32 Color32::FromColor(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Texture2D::Texture2D(int width, int height)
    : width_(width), height_(height), pixels_(ByteCount(width, height), 0), id_(NextTextureId())
{
}

// Copies the bytes, then leaves the size check to the PixelBuffer constructor.
Texture2D::Texture2D(int width, int height, std::span<const std::uint8_t> rgba)
    : Texture2D(width, height, PixelBuffer(rgba.begin(), rgba.end()))
{
}

Texture2D::Texture2D(int width, int height, PixelBuffer rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(NextTextureId())
{
    // Tests the member, because the rgba parameter has already been moved from.
    if (pixels_.size() != ByteCount(width, height)) {
        throw std::invalid_argument("Texture2D pixel buffer does not match its size");
    }
}

Color Texture2D::GetPixel(int x, int y) const
{
    return GetPixel32(x, y).ToColor();
}

Color32 Texture2D::GetPixel32(int x, int y) const
{
    // An empty texture has no edge pixel to clamp to, and std::clamp with an upper bound of -1
    // below its lower bound 0 is undefined.
    if (width_ == 0 || height_ == 0) {
        return {};
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In a texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    SetPixel32(x, y, Color32::FromColor(color));
}

void Texture2D::SetPixel32(int x, int y, Color32 color)
{
    // Unlike reads, writes are not clamped; otherwise a shape drawn past the border would smear
    // onto the edge pixels.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<Color32> Texture2D::GetPixels32() const
{
    return GetPixels32({0, 0, width_, height_});
}

std::vector<Color32> Texture2D::GetPixels32(const RectInt& block) const
{
    // The result holds just the clipped part, so it can be shorter than the block asked for: x -2
    // with width 4 yields columns 0 and 1.
    const RectInt area = block.Intersect({0, 0, width_, height_});
    std::vector<Color32> out;
    if (area.Empty()) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = area.y; y < area.yMax(); ++y) {
        for (int x = area.x; x < area.xMax(); ++x) {
            out.push_back(GetPixel32(x, y));
        }
    }
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels)
{
    SetPixels32({0, 0, width_, height_}, pixels);
}

void Texture2D::SetPixels32(const RectInt& block, std::span<const Color32> pixels)
{
    // The signs are tested first because two sides of -1, cast to size_t, multiply to 1 and would
    // match a single pixel.
    if (block.width < 0 || block.height < 0 ||
        pixels.size() != static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
        throw std::invalid_argument("SetPixels32: pixel count does not match the block");
    }
    for (int row = 0; row < block.height; ++row) {
        for (int column = 0; column < block.width; ++column) {
            // Pixels off the texture are dropped by SetPixel32, while the source index still
            // counts the block's full width, so the visible ones keep their place.
            SetPixel32(block.x + column, block.y + row, pixels[static_cast<std::size_t>(row) * block.width + column]);
        }
    }
}

void Texture2D::Fill(Color32 color)
{
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

ImageFormat Texture2D::DetectFormat(std::span<const std::uint8_t> bytes)
{
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) {
        return ImageFormat::Png;
    }
    // Two bytes mark the start of a JPEG and the third begins its next marker, whose type varies,
    // so no more is compared.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    std::string error;
    std::optional<DecodedImage> image;
    switch (DetectFormat(bytes)) {
    case ImageFormat::Png:
        image = PngCodec::Decode(bytes, &error);
        break;
    case ImageFormat::Jpeg:
        image = JpegCodec::Decode(bytes, &error);
        break;
    case ImageFormat::Unknown:
        error = bytes.empty() ? "no data" : "not a PNG or JPEG image";
        break;
    }
    // No member has been touched up to here, which is what keeps the old image intact on failure.
    if (!image) {
        Log::Error(fmt::format("Texture2D.LoadImage failed: {}", error));
        return false;
    }
    width_ = image->width;
    height_ = image->height;
    pixels_ = std::move(image->rgba);
    // The id stays the same, so the higher version is the one sign that the contents, and perhaps
    // the size, have changed.
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
    return PngCodec::Encode(pixels_, width_, height_);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const
{
    return JpegCodec::Encode(pixels_, width_, height_, quality);
}

} // namespace engine
