// JPEG decode of a 12-megapixel photo against Debian's djpeg, and PNG encode
// of the same image against libpng at its defaults, side by side in one run.

#include "engine/media/FileBytes.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;
constexpr double Megapixels = Width * Height / 1e6;

// Smooth light and colour gradients, some fine detail and sensor-like noise:
// compresses like a photo, not like a flat test card.
std::vector<std::uint8_t> SyntheticPhoto()
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Width) * Height * 4);
    std::uint32_t seed = 20240601;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28) - 8;
            const double fx = x / double(Width);
            const double fy = y / double(Height);
            const double light = 0.6 + 0.4 * std::sin(fx * 3.1 + fy * 1.7);
            const double detail = 12 * std::sin(x * 0.09) * std::cos(y * 0.07);
            auto channel = [&](double base) {
                return static_cast<std::uint8_t>(std::clamp(base * light + detail + noise, 0.0, 255.0));
            };
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
            p[0] = channel(90 + 120 * fy);
            p[1] = channel(140 + 60 * std::sin(fx * 6));
            p[2] = channel(200 - 130 * fy);
            p[3] = 255;
        }
    }
    return rgba;
}

const std::filesystem::path& PhotoPath()
{
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::path(TOBRIN_BINARY_DIR) / "bench-photo-12mp.jpg";
        const auto jpeg = engine::JpegCodec::Encode(SyntheticPhoto(), Width, Height, 90);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return file;
    }();
    return path;
}

// The decoded photo, as a cached photo is held before it is PNG-encoded.
const engine::PixelBuffer& PhotoPixels()
{
    static const engine::PixelBuffer pixels = [] {
        const auto decoded = engine::JpegCodec::Decode(*engine::ReadFileBytes(PhotoPath()));
        if (!decoded) {
            throw std::runtime_error("benchmark photo does not decode");
        }
        return decoded->rgba;
    }();
    return pixels;
}

void JpegDecodeOurs(benchmark::State& state)
{
    const auto& path = PhotoPath();
    for (auto _ : state) {
        const auto bytes = engine::ReadFileBytes(path);
        auto image = engine::JpegCodec::Decode(*bytes);
        benchmark::DoNotOptimize(image);
    }
    state.counters["MP/s"] = benchmark::Counter(Megapixels * state.iterations(), benchmark::Counter::kIsRate);
}

void JpegDecodeDjpeg(benchmark::State& state)
{
    std::string path = PhotoPath().string();
    char program[] = "djpeg";
    char outFlag[] = "-outfile";
    char devNull[] = "/dev/null";
    char* argv[] = {program, outFlag, devNull, path.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("djpeg not found (Debian package libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            break;
        }
    }
    state.counters["MP/s"] = benchmark::Counter(Megapixels * state.iterations(), benchmark::Counter::kIsRate);
}

void PngEncodeOurs(benchmark::State& state)
{
    const auto& pixels = PhotoPixels();
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = engine::PngCodec::Encode(pixels, Width, Height);
        size = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["MP/s"] = benchmark::Counter(Megapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

std::vector<std::uint8_t> LibpngEncode(const engine::PixelBuffer& pixels)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng encode failed");
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, Width, Height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(Height);
    for (int y = 0; y < Height; ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(&pixels[static_cast<std::size_t>(y) * Width * 4]);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void PngEncodeLibpngDefault(benchmark::State& state)
{
    const auto& pixels = PhotoPixels();
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = LibpngEncode(pixels);
        size = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["MP/s"] = benchmark::Counter(Megapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// Real time throughout: djpeg's work happens in a child process.
BENCHMARK(JpegDecodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(JpegDecodeDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PngEncodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PngEncodeLibpngDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
