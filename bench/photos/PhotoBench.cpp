// The photo library's two heavy steps on a 12-megapixel JPEG, each beside
// the libjpeg-turbo command-line tool doing the same work on the same file in
// the same run: importing (read, decode, turn upright, make the texture)
// against djpeg, and saving (JPEG at quality 75, written out) against
// cjpeg -quality 75. Also what one cached photo costs in memory against its
// raw RGBA size.

#include "BenchPhoto.h"

#include "engine/media/ImageLoader.h"
#include "engine/media/Texture2D.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

extern char** environ;

namespace {

using bench::PhotoHeight;
using bench::PhotoMegapixels;
using bench::PhotoPath;
using bench::PhotoPixels;
using bench::PhotoWidth;

const std::filesystem::path Folder = std::filesystem::path(TOBRIN_BINARY_DIR);
constexpr double RawPhotoBytes = double(PhotoWidth) * PhotoHeight * 4;

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bench photo as a phone stores a portrait shot: the same pixels with an
// Exif block saying "turn a quarter clockwise" (big-endian, as many cameras).
const std::filesystem::path& SidewaysPhotoPath()
{
    static const std::filesystem::path path = [] {
        const std::vector<std::uint8_t> exif = {
            0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,  // APP1, 34 bytes
            'M',  'M',  0,    42,   0,   0,   0,   8,          // TIFF header, IFD0 at 8
            0,    1,                                           // one entry
            0x01, 0x12, 0,    3,    0,   0,   0,   1, 0, 6, 0, 0,  // orientation: SHORT 6
            0,    0,    0,    0,                               // no next IFD
        };
        std::ifstream in(PhotoPath(), std::ios::binary);
        std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
        const auto file = Folder / "bench-photo-12mp-sideways.jpg";
        WriteFile(file, jpeg);
        return file;
    }();
    return path;
}

// The bench photo's pixels as binary PPM, cjpeg's input.
const std::filesystem::path& PhotoPpmPath()
{
    static const std::filesystem::path path = [] {
        const auto& rgba = PhotoPixels();
        std::vector<std::uint8_t> ppm;
        const std::string header = "P6\n" + std::to_string(PhotoWidth) + " " + std::to_string(PhotoHeight) + "\n255\n";
        ppm.reserve(header.size() + rgba.size() / 4 * 3);
        ppm.insert(ppm.end(), header.begin(), header.end());
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            ppm.insert(ppm.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        }
        const auto file = Folder / "bench-photo-12mp.ppm";
        WriteFile(file, ppm);
        return file;
    }();
    return path;
}

// Runs the tool once per iteration; the benchmark is skipped when the tool is
// missing or fails.
void RunTool(benchmark::State& state, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError((args[0] + " not found (Debian package libjpeg-turbo-progs)").c_str());
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError((args[0] + " failed").c_str());
            return;
        }
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

// uprightWidth: the width the photo must have once turned upright.
void ImportOurs(benchmark::State& state, const std::filesystem::path& path, int uprightWidth)
{
    for (auto _ : state) {
        auto texture = engine::ImageLoader::FromFile(path);
        if (!texture || texture->width() != uprightWidth) {
            state.SkipWithError("photo did not load upright");
            return;
        }
        benchmark::DoNotOptimize(texture);
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

void ImportPhoto(benchmark::State& state)
{
    ImportOurs(state, PhotoPath(), PhotoWidth);
}

void ImportSidewaysPhoto(benchmark::State& state)
{
    ImportOurs(state, SidewaysPhotoPath(), PhotoHeight);
}

void ImportDjpeg(benchmark::State& state)
{
    RunTool(state, {"djpeg", "-outfile", "/dev/null", PhotoPath().string()});
}

void SavePhoto(benchmark::State& state)
{
    const engine::Texture2D texture(PhotoWidth, PhotoHeight, PhotoPixels());
    const auto out = Folder / "bench-photo-saved-ours.jpg";
    for (auto _ : state) {
        WriteFile(out, texture.EncodeToJPG(75));
    }
    state.counters["MP/s"] = benchmark::Counter(PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
}

void SaveCjpeg(benchmark::State& state)
{
    const auto out = Folder / "bench-photo-saved-cjpeg.jpg";
    RunTool(state, {"cjpeg", "-quality", "75", "-outfile", out.string(), PhotoPpmPath().string()});
    if (std::filesystem::exists(out)) {
        state.counters["MB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
    }
}

double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The argument is how many photos the cache holds at once; the figures are
// per photo, as ratios to its raw RGBA size.
void CachedPhotoMemory(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    PhotoPath();  // written before the first measurement
    double residentRatio = 0;
    double allocatedRatio = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::Texture2D>> cache;
        malloc_trim(0);
        const double residentBefore = ResidentBytes();
        const double allocatedBefore = AllocatedBytes();
        for (std::size_t i = 0; i < count; ++i) {
            cache.push_back(engine::ImageLoader::FromFile(PhotoPath()));
        }
        malloc_trim(0);
        residentRatio = (ResidentBytes() - residentBefore) / count / RawPhotoBytes;
        allocatedRatio = (AllocatedBytes() - allocatedBefore) / count / RawPhotoBytes;
        benchmark::DoNotOptimize(cache);
    }
    state.counters["rss/raw"] = residentRatio;
    state.counters["alloc/raw"] = allocatedRatio;
}

} // namespace

BENCHMARK(ImportPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ImportSidewaysPhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ImportDjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(SavePhoto)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(SaveCjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(CachedPhotoMemory)->Arg(1)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
