#include "engine/media/PngCodec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

// Refuse images whose pixels would not fit a sane allocation (a crafted
// header can claim any size).
constexpr std::uint32_t MaxSide = 1u << 15;
constexpr std::size_t MaxPixels = std::size_t{1} << 26;

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

bool Fail(std::string* error, const std::string& what, int code)
{
    if (error) {
        *error = what + ": " + spng_strerror(code);
    }
    return false;
}

bool IsOpaque(std::span<const std::uint8_t> rgba)
{
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

PixelBuffer DropAlpha(std::span<const std::uint8_t> rgba)
{
    PixelBuffer rgb(rgba.size() / 4 * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

} // namespace

std::optional<DecodedImage> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        Fail(error, "PNG decoder", SPNG_EMEM);
        return std::nullopt;
    }
    spng_set_image_limits(ctx.get(), MaxSide, MaxSide);
    spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 26);
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (rc == 0) {
        rc = spng_get_ihdr(ctx.get(), &header);
    }
    if (rc != 0) {
        Fail(error, "PNG header", rc);
        return std::nullopt;
    }
    if (static_cast<std::size_t>(header.width) * header.height > MaxPixels) {
        if (error) {
            *error = "PNG image too large";
        }
        return std::nullopt;
    }
    std::size_t size = 0;
    rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (rc != 0) {
        Fail(error, "PNG size", rc);
        return std::nullopt;
    }
    DecodedImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.rgba.resize(size);
    rc = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        Fail(error, "PNG data", rc);
        return std::nullopt;
    }
    return image;
}

std::vector<std::uint8_t> PngCodec::Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                           int compressionLevel)
{
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("PngCodec::Encode: pixel buffer does not match the size");
    }
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        throw std::runtime_error("PNG encoder: out of memory");
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, compressionLevel);
    // One fixed cheap filter: trying all five per row costs more than it
    // saves; "up" compresses photos best of the single filters.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    // Opaque images (every photo) are stored without alpha: a quarter less to
    // compress, and they decode to the same RGBA pixels.
    const bool opaque = IsOpaque(rgba);
    const PixelBuffer rgb = opaque ? DropAlpha(rgba) : PixelBuffer{};
    const std::span<const std::uint8_t> rows = opaque ? std::span<const std::uint8_t>(rgb) : rgba;
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &header);
    int rc = spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        throw std::runtime_error(std::string("PNG encode: ") + spng_strerror(rc));
    }
    std::size_t length = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &rc);
    if (!buffer) {
        throw std::runtime_error(std::string("PNG encode: ") + spng_strerror(rc));
    }
    const auto* first = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(first, first + length);
    std::free(buffer);
    return out;
}

} // namespace engine
