#include "engine/media/PngCodec.h"

#include "engine/media/BandDeflater.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

// Refuse images whose pixels would not fit a sane allocation (a crafted
// header can claim any size).
constexpr std::uint32_t MaxSide = 1u << 15;
constexpr std::size_t MaxPixels = std::size_t{1} << 26;

constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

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

// Runs on the calling thread before the bands start, so it ANDs whole pixels
// a block at a time (which vectorises) instead of testing byte by byte.
bool IsOpaque(std::span<const std::uint8_t> rgba)
{
    constexpr std::size_t BlockPixels = 1024;
    const std::size_t pixels = rgba.size() / 4;
    for (std::size_t first = 0; first < pixels; first += BlockPixels) {
        const std::size_t end = std::min(pixels, first + BlockPixels);
        std::uint32_t all = ~std::uint32_t{0};
        for (std::size_t i = first; i < end; ++i) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, rgba.data() + i * 4, 4);
            all &= pixel;
        }
        std::uint8_t bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[3] != 255) {
            return false;
        }
    }
    return true;
}

constexpr std::uint8_t FilterUp = 2;
constexpr std::uint8_t ColorTypeRgb = 2;
constexpr std::uint8_t ColorTypeRgba = 6;
// Length, type and CRC around each chunk's data.
constexpr std::size_t ChunkFraming = 12;
// The format allows chunks up to 2^31 - 1 bytes; stay well below.
constexpr std::size_t MaxChunkData = std::size_t{1} << 30;

// One filtered row: the filter byte, then each byte minus the one above it.
// Opaque rows lose their alpha here.
void WriteUpFilteredRow(const std::uint8_t* row, const std::uint8_t* above, int width, bool dropAlpha,
                        std::uint8_t* out)
{
    *out++ = FilterUp;
    const std::size_t count = static_cast<std::size_t>(width);
    if (dropAlpha) {
        for (std::size_t x = 0; x < count; ++x) {
            out[x * 3] = static_cast<std::uint8_t>(row[x * 4] - above[x * 4]);
            out[x * 3 + 1] = static_cast<std::uint8_t>(row[x * 4 + 1] - above[x * 4 + 1]);
            out[x * 3 + 2] = static_cast<std::uint8_t>(row[x * 4 + 2] - above[x * 4 + 2]);
        }
    } else {
        for (std::size_t i = 0; i < count * 4; ++i) {
            out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        }
    }
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data)
{
    AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32_z(0, out.data() + typeAt, out.size() - typeAt);
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> HeaderChunkData(int width, int height, bool opaque)
{
    std::vector<std::uint8_t> data;
    AppendBigEndian32(data, static_cast<std::uint32_t>(width));
    AppendBigEndian32(data, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type, deflate, adaptive filtering, not interlaced.
    data.insert(data.end(), {8, opaque ? ColorTypeRgb : ColorTypeRgba, 0, 0, 0});
    return data;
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

int PngCodec::DefaultEncodeThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

std::vector<std::uint8_t> PngCodec::Encode(std::span<const std::uint8_t> rgba, int width, int height,
                                           int compressionLevel, int threads)
{
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("PngCodec::Encode: pixel buffer does not match the size");
    }
    // Opaque images (every photo) are stored without alpha: a quarter less to
    // compress, and they decode to the same RGBA pixels.
    const bool opaque = IsOpaque(rgba);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    // The row above the first counts as zeros.
    const std::vector<std::uint8_t> zeros(stride);
    const auto writeRow = [&](int y, std::uint8_t* out) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
        WriteUpFilteredRow(row, y == 0 ? zeros.data() : row - stride, width, opaque, out);
    };
    // Deflate is most of the time, and no zlib setting makes it fast enough
    // on one thread (run-length only is no faster on photos and 60 % larger),
    // so the rows are deflated in bands at once.
    const auto pieces = BandDeflater::Compress(height, rowBytes, writeRow, compressionLevel, threads);

    const auto header = HeaderChunkData(width, height, opaque);
    std::size_t total = sizeof(Signature) + ChunkFraming + header.size() + ChunkFraming;
    for (const auto& piece : pieces) {
        total += piece.size() + ChunkFraming * (1 + piece.size() / MaxChunkData);
    }
    std::vector<std::uint8_t> out(std::begin(Signature), std::end(Signature));
    out.reserve(total);
    AppendChunk(out, "IHDR", header);
    for (const auto& piece : pieces) {
        for (std::size_t at = 0; at < piece.size(); at += MaxChunkData) {
            const std::size_t length = std::min(MaxChunkData, piece.size() - at);
            AppendChunk(out, "IDAT", std::span<const std::uint8_t>(piece).subspan(at, length));
        }
    }
    AppendChunk(out, "IEND", {});
    return out;
}

} // namespace engine
