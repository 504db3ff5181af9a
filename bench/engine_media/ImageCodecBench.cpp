// JPEG decode of a 12-megapixel photo against Debian's djpeg, and PNG encode
// of the same image against libpng at its defaults (and libspng set up as our
// encoder is), side by side in one run.

#include "BenchPhoto.h"

#include "engine/core/FileBytes.h"
#include "engine/media/JpegCodec.h"
#include "engine/media/PngCodec.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <spawn.h>
#include <spng.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Runs two comparisons over one shared photo: the decoders start from its JPEG file, the encoders
// from its RGBA pixels. Path and pixels are fetched ahead of the timed loops, so whatever
// preparing them costs stays out of the figures. Each PNG encoder returns its whole output as a
// vector, and the size from the last iteration becomes the MB counter, to be read next to the
// speed. The djpeg side runs as a child process that is given this process's environment through
// environ.
extern char** environ;

namespace {

using bench::PhotoMegapixels;
using bench::PhotoPath;
using bench::PhotoPixels;

void JpegDecodeOurs(benchmark::State& state)
{
    const auto& path = PhotoPath();
    for (auto _ : state) {
        // The file is read anew in each iteration because djpeg has to read it too; timing Decode
        // alone would favour our side.
        const auto bytes = engine::ReadFileBytes(path);
        auto image = engine::JpegCodec::Decode(*bytes);
        benchmark::DoNotOptimize(image);
    }
    // A rate counter is divided by the elapsed time: 10 iterations over 12 megapixels in 2 s give
    // 60 MP/s.
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

void JpegDecodeDjpeg(benchmark::State& state)
{
    std::string path = PhotoPath().string();
    char program[] = "djpeg";
    char outFlag[] = "-outfile";
    char devNull[] = "/dev/null";
    // posix_spawnp takes pointers to non-const char, hence the local arrays instead of literals,
    // and it finds the end of the list by the null pointer.
    char* argv[] = {program, outFlag, devNull, path.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("djpeg not found (Debian package libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        // Waiting inside the loop makes the iteration last until djpeg is done, process start
        // included, and reaps the child before the next one starts.
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first; a child
        // killed by a signal counts as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            // SkipWithError only marks the run, so the loop has to be left by hand.
            break;
        }
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

// The argument is the thread count.
void PngEncodeOurs(benchmark::State& state)
{
    const auto& pixels = PhotoPixels();
    const int threads = static_cast<int>(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = engine::PngCodec::Encode(pixels, bench::PhotoWidth, bench::PhotoHeight,
                                            engine::PngCodec::DefaultCompressionLevel, threads);
        size = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// libspng with the choices our encoder makes (level 1, "up", RGB), on one
// thread: what writing the rows and deflate ourselves saves.
std::vector<std::uint8_t> LibspngEncodeUp(const engine::PixelBuffer& rgba)
{
    // Four bytes a pixel become three, so 8 bytes of RGBA give 6 of RGB. The conversion is part of
    // the measured time.
    std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Without this option there is no internal buffer for spng_get_png_buffer to hand over below.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_ihdr header{};
    header.width = bench::PhotoWidth;
    header.height = bench::PhotoHeight;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &header);
    // SPNG_FMT_PNG says the pixels already have the layout the header describes, so the length
    // must be exactly width * height * 3. Finalizing also writes the closing chunk.
    int rc = spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    // The buffer belongs to the caller from here on, which is why it outlives the context and is
    // released with std::free. A failure in this call also lands in rc, so the message below
    // covers both steps.
    auto* buffer = rc == 0 ? static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &rc)) : nullptr;
    spng_ctx_free(ctx);
    if (!buffer) {
        throw std::runtime_error(std::string("libspng encode failed: ") + spng_strerror(rc));
    }
    std::vector<std::uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

void PngEncodeLibspngUp(benchmark::State& state)
{
    const auto& pixels = PhotoPixels();
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = LibspngEncodeUp(pixels);
        size = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// libpng hands over its output in many pieces, so each call must append; the io pointer is the
// vector given to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Alpha is kept here, so libpng filters and deflates four channels where LibspngEncodeUp has
// three. No level or filter is set, which leaves libpng's own choices in force.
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
    png_set_IHDR(png, info, bench::PhotoWidth, bench::PhotoHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(bench::PhotoHeight);
    for (int y = 0; y < bench::PhotoHeight; ++y) {
        // The row pointers point into the caller's pixels without a copy. The const_cast only
        // satisfies libpng's parameter type.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(&pixels[static_cast<std::size_t>(y) * bench::PhotoWidth * 4]);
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
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// Real time throughout: djpeg's work happens in a child process, and our PNG
// encoder's on several threads. Four threads is what the app uses on a
// machine of four cores or more; one and two show smaller machines.
BENCHMARK(JpegDecodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(JpegDecodeDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
// Each Arg registers a run of its own, and its value reaches the function as state.range(0).
BENCHMARK(PngEncodeOurs)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(PngEncodeLibspngUp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PngEncodeLibpngDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
