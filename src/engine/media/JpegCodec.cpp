/*
 * Decodes and encodes JPEGs through TurboJPEG handles that free themselves on every return or
 * throw. Decode goes from header to size check, pixel allocation, decompression and turning
 * upright, and reports a bad input as nullopt with a message. Encode throws instead, and copies
 * the library's output into a vector.
 */
#include "engine/media/JpegCodec.h"

#include "engine/media/ExifOrientation.h"

#include <turbojpeg.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

std::string Message(void* handle)
{
    return tjGetErrorStr2(handle);
}

} // namespace

std::optional<DecodedImage> JpegCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    // Returns nullopt so that each failing step can store its message and leave in one statement;
    // callers may pass no error string.
    auto fail = [error](const std::string& what) {
        if (error) {
            *error = what;
        }
        return std::nullopt;
    };
    Handle handle(tjInitDecompress());
    if (!handle) {
        return fail("JPEG decoder could not start");
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0) {
        return fail("JPEG header: " + Message(handle.get()));
    }
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        return fail(fmt::format("JPEG image size {}x{} out of range (1 to {} on a side)", width, height, MaxSide));
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Warnings (a truncated file) count as failure: a half-grey photo is not
    // a photo the user picked.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), image.rgba.data(), width,
                      0, height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        return fail("JPEG data: " + Message(handle.get()));
    }
    // The orientation comes from the encoded bytes because the decoded pixels do not carry it.
    // This may swap image.width and image.height.
    ExifOrientation::Apply(ExifOrientation::Read(bytes), image);
    return image;
}

std::vector<std::uint8_t> JpegCodec::Encode(std::span<const std::uint8_t> rgba, int width, int height, int quality)
{
    // TurboJPEG gets only a pointer and the sides, so this check keeps it from reading past the
    // buffer. Rows must be packed without padding, matching the pitch of 0 below.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("JpegCodec::Encode: pixel buffer does not match the size");
    }
    Handle handle(tjInitCompress());
    if (!handle) {
        throw std::runtime_error("JPEG encoder could not start");
    }
    // Starting from null makes TurboJPEG allocate the output itself, so it must be released with
    // tjFree on both paths.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (tjCompress2(handle.get(), rgba.data(), width, 0, height, TJPF_RGBA, &buffer, &length, TJSAMP_420,
                    std::clamp(quality, 1, 100), 0) != 0) {
        const std::string message = Message(handle.get());
        tjFree(buffer);
        throw std::runtime_error("JPEG encode: " + message);
    }
    std::vector<std::uint8_t> out(buffer, buffer + length);
    tjFree(buffer);
    return out;
}

} // namespace engine
