// What each fixed row filter and zlib setting costs on the photo: the RGB rows
// filtered and deflated as one stream on one thread, so the figures compare
// the choices themselves. Run beside PngEncodeLibpngDefault (filter "Png").

#include "BenchPhoto.h"

#include "engine/media/PngCodec.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::PhotoHeight;
using bench::PhotoWidth;

// PNG filter types 0-4.
enum class Filter : std::uint8_t { None, Sub, Up, Average, Paeth };
constexpr int Channels = 3;  // opaque images are stored as RGB
// Length of a packed row without its filter byte, which RowBytes adds: a width of 4 would give 12
// and 13.
constexpr std::size_t Stride = static_cast<std::size_t>(PhotoWidth) * Channels;
constexpr std::size_t RowBytes = 1 + Stride;

// Built on the first call and kept for later ones, so the options share one copy. PngOption asks
// for it before its loop, which keeps the conversion untimed.
const std::vector<std::uint8_t>& PhotoRgb()
{
    static const std::vector<std::uint8_t> rgb = [] {
        const auto& rgba = bench::PhotoPixels();
        std::vector<std::uint8_t> out(rgba.size() / 4 * 3);
        for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
            std::copy(&rgba[i], &rgba[i + 3], &out[j]);
        }
        return out;
    }();
    return rgb;
}

// Picks the neighbour closest to left + above - aboveLeft. With left 100, above 110 and aboveLeft
// 105 the estimate is 105, so aboveLeft wins at distance 0. Ties go to left, then above; PNG fixes
// that order, and a decoder would rebuild other values if it changed.
int PaethPredictor(int left, int above, int aboveLeft)
{
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) {
        return left;
    }
    return toAbove <= toAboveLeft ? above : aboveLeft;
}

// One loop per filter, the choice made once a row, as a fixed choice allows.
void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, std::uint8_t* out)
{
    *out++ = static_cast<std::uint8_t>(filter);
    // The difference wraps modulo 256: 5 - 10 is stored as 251, and the decoder's 251 + 10 wraps
    // back to 5. Here out already points past the filter byte.
    auto put = [&](std::size_t i, int predicted) { out[i] = static_cast<std::uint8_t>(row[i] - predicted); };
    switch (filter) {
    case Filter::None:
        std::copy(row, row + Stride, out);
        break;
    case Filter::Sub:
        // The first pixel has no left neighbour; PNG counts it as zero, so its bytes go out
        // unchanged.
        std::copy(row, row + Channels, out);
        for (std::size_t i = Channels; i < Stride; ++i) {
            put(i, row[i - Channels]);
        }
        break;
    case Filter::Up:
        for (std::size_t i = 0; i < Stride; ++i) {
            put(i, above[i]);
        }
        break;
    case Filter::Average:
        for (std::size_t i = 0; i < Channels; ++i) {
            put(i, above[i] / 2);
        }
        for (std::size_t i = Channels; i < Stride; ++i) {
            // The sum is taken as int, so 200 and 101 give 150 rather than a value wrapped to a
            // byte first.
            put(i, (row[i - Channels] + above[i]) / 2);
        }
        break;
    case Filter::Paeth:
        for (std::size_t i = 0; i < Channels; ++i) {
            // With left and aboveLeft both zero the estimate equals above, so the predictor would
            // return above anyway.
            put(i, above[i]);
        }
        for (std::size_t i = Channels; i < Stride; ++i) {
            put(i, PaethPredictor(row[i - Channels], above[i], above[i - Channels]));
        }
        break;
    }
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Highest byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t length)
{
    AppendBigEndian32(out, static_cast<std::uint32_t>(length));
    // The checksum covers the type and the data but not the length field, so its start is noted
    // after the length is written.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    AppendBigEndian32(out, static_cast<std::uint32_t>(crc32_z(0, out.data() + typeAt, out.size() - typeAt)));
}

// The stream wrapped as an RGB PNG and decoded: a size is only reported for
// an encoding that gives the photo back.
bool DecodesToThePhoto(const std::uint8_t* stream, std::size_t length)
{
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    AppendBigEndian32(header, PhotoWidth);
    AppendBigEndian32(header, PhotoHeight);
    // The rest of IHDR after the two sizes: 8 bits a channel, colour type 2 for RGB, then the
    // standard compression and filter methods and no interlacing.
    for (const std::uint8_t byte : {8, 2, 0, 0, 0}) {
        header.push_back(byte);
    }
    AppendChunk(png, "IHDR", header.data(), header.size());
    AppendChunk(png, "IDAT", stream, length);
    AppendChunk(png, "IEND", nullptr, 0);
    const auto decoded = engine::PngCodec::Decode(png);
    // The comparison is on RGBA, so the alpha the decoder fills in must match the photo's as well.
    return decoded && decoded->rgba == bench::PhotoPixels();
}

void PngOption(benchmark::State& state, Filter filter, int level, int strategy)
{
    const auto& rgb = PhotoRgb();
    // Stands in for the row above the first one, which PNG defines as all zeros.
    const std::vector<std::uint8_t> zeros(Stride);
    std::vector<std::uint8_t> rows(RowBytes * PhotoHeight);
    // Room for the worst case, so that one deflate call can take all the input and finish.
    std::vector<std::uint8_t> stream(compressBound(static_cast<uLong>(rows.size())));
    std::size_t size = 0;
    for (auto _ : state) {
        for (int y = 0; y < PhotoHeight; ++y) {
            const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * Stride;
            FilterRow(filter, row, y == 0 ? zeros.data() : row - Stride, rows.data() + y * RowBytes);
        }
        z_stream z{};
        // A window of 15 bits keeps the zlib header and trailer that PNG expects around the data;
        // a negative value would leave them out.
        deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
        z.next_in = rows.data();
        z.avail_in = static_cast<uInt>(rows.size());
        z.next_out = stream.data();
        z.avail_out = static_cast<uInt>(stream.size());
        const int rc = deflate(&z, Z_FINISH);
        // The size is read before deflateEnd, and deflateEnd runs before the result is checked, so
        // the zlib state is also released on failure.
        size = z.total_out;
        deflateEnd(&z);
        if (rc != Z_STREAM_END) {
            state.SkipWithError("deflate did not finish");
            return;
        }
    }
    // Checks what the last iteration left in the buffer, after the loop so that decoding is not
    // timed.
    if (!DecodesToThePhoto(stream.data(), size)) {
        state.SkipWithError("the encoding does not decode to the photo");
        return;
    }
    state.counters["MP/s"] =
        benchmark::Counter(bench::PhotoMegapixels * state.iterations(), benchmark::Counter::kIsRate);
    // Counts the zlib stream alone, without the PNG signature and chunk framing.
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// One row of the table below; the name becomes the part of the benchmark's name after
// "PngOption/".
struct Option {
    const char* name;
    Filter filter;
    int level;
    int strategy;
};

// Every filter at our setting, then our filter at the other zlib settings.
const Option Options[] = {
    {"none/level1/default", Filter::None, 1, Z_DEFAULT_STRATEGY},
    {"sub/level1/default", Filter::Sub, 1, Z_DEFAULT_STRATEGY},
    {"up/level1/default", Filter::Up, 1, Z_DEFAULT_STRATEGY},
    {"average/level1/default", Filter::Average, 1, Z_DEFAULT_STRATEGY},
    {"paeth/level1/default", Filter::Paeth, 1, Z_DEFAULT_STRATEGY},
    {"up/level1/rle", Filter::Up, 1, Z_RLE},
    {"up/level1/filtered", Filter::Up, 1, Z_FILTERED},
    {"up/level2/default", Filter::Up, 2, Z_DEFAULT_STRATEGY},
    {"up/level2/rle", Filter::Up, 2, Z_RLE},
    {"up/level2/filtered", Filter::Up, 2, Z_FILTERED},
};

// The lambda is run for its side effect while statics are initialised, so the benchmarks are
// registered before main starts. Options has to stay above it.
const bool Registered = [] {
    for (const Option& option : Options) {
        benchmark::RegisterBenchmark((std::string("PngOption/") + option.name).c_str(), PngOption, option.filter,
                                     option.level, option.strategy)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    }
    return true;
}();

} // namespace
