/*
 * Splits rows into bands, deflates them in parallel and returns the pieces in order. Compress
 * sizes the bands and runs DeflateBand for each, band 0 on the calling thread and the others as
 * async tasks. DeflateBand pulls rows from the caller's writer a slice at a time, checksums them
 * and feeds them to its own RawDeflateStream. The stream header and the combined checksum go in
 * after every band has finished, because the checksum needs all the bands' results.
 */
#include "engine/media/BandDeflater.h"

#include "engine/media/PixelBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <future>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// A smaller band costs more in thread start-up and in matches lost at its
// start than its thread saves.
constexpr std::size_t MinBandBytes = 256 * 1024;
// Rows are written and deflated a slice at a time, so a slice stays in cache
// between the two.
constexpr std::size_t SliceBytes = 64 * 1024;
constexpr std::size_t HeaderBytes = 2;
constexpr std::size_t ChecksumBytes = 4;

// adler covers the raw bytes, not the deflated ones, and starts from zlib's initial value.
// rawBytes is kept because adler32_combine needs the length of the second part.
struct Band {
    std::vector<std::uint8_t> deflated;
    uLong adler = adler32(0, nullptr, 0);
    std::size_t rawBytes = 0;
};

// Half-open: end is one past the last row.
struct RowRange {
    int first = 0;
    int end = 0;
};

class RawDeflateStream {
public:
    explicit RawDeflateStream(int level)
    {
        // Negative window bits: raw deflate, the zlib header and checksum are
        // written once for the whole stream.
        if (deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("zlib deflate could not start");
        }
    }
    ~RawDeflateStream() { deflateEnd(&stream_); }
    // The destructor frees zlib's internal state, so a copy would free it twice.
    RawDeflateStream(const RawDeflateStream&) = delete;
    RawDeflateStream& operator=(const RawDeflateStream&) = delete;

    std::size_t Bound(std::size_t bytes) { return deflateBound(&stream_, static_cast<uLong>(bytes)); }

    // Deflates all of input to the end of out (from `written` on), growing out
    // as needed; returns the new end.
    std::size_t Deflate(const std::uint8_t* input, std::size_t length, int flush, std::vector<std::uint8_t>& out,
                        std::size_t written)
    {
        stream_.next_in = const_cast<Bytef*>(input);
        // The narrowing loses nothing: a slice is at most 64 KiB or a single row, and Compress
        // limits a row to what uInt holds.
        stream_.avail_in = static_cast<uInt>(length);
        // A completely filled output may mean that zlib still holds pending bytes, so the loop
        // ends only when the input is used up and some output space is left over.
        do {
            // Keeps avail_out above zero so deflate can progress, and above the six bytes zlib
            // asks for so that a repeated sync flush does not add extra markers.
            if (out.size() - written < 64) {
                out.resize(out.size() * 2 + 64);
            }
            stream_.next_out = out.data() + written;
            stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - written, 1u << 30));
            const int rc = deflate(&stream_, flush);
            // Z_BUF_ERROR only says that a repeated call had nothing left to do, so it is not
            // treated as a failure.
            if (rc == Z_STREAM_ERROR) {
                throw std::runtime_error("zlib deflate failed");
            }
            written = static_cast<std::size_t>(stream_.next_out - out.data());
        } while (stream_.avail_out == 0 || stream_.avail_in != 0);
        return written;
    }

private:
    z_stream stream_{};
};

// The result starts with headerRoom bytes that are left for the caller to fill; the deflate data
// follows them.
Band DeflateBand(RowRange rows, std::size_t rowBytes, const BandDeflater::RowWriter& writeRow, int level,
                 bool last, std::size_t headerRoom)
{
    // With 12,001-byte rows a slice holds 5 of them (65536 / 12001). A row longer than 64 KiB
    // gives 0, raised to 1 so the loop advances.
    const int sliceRows = static_cast<int>(std::max<std::size_t>(1, SliceBytes / rowBytes));
    PixelBuffer slice(static_cast<std::size_t>(sliceRows) * rowBytes);
    RawDeflateStream stream(level);
    Band band;
    band.rawBytes = static_cast<std::size_t>(rows.end - rows.first) * rowBytes;
    // Sized up front so that Deflate rarely has to grow it. Shrinking to the written size later
    // keeps the capacity, which normally leaves room for the checksum.
    band.deflated.resize(headerRoom + stream.Bound(band.rawBytes) + ChecksumBytes + 64);
    std::size_t written = headerRoom;
    for (int row = rows.first; row < rows.end; row += sliceRows) {
        const int count = std::min(sliceRows, rows.end - row);
        for (int i = 0; i < count; ++i) {
            writeRow(row + i, slice.data() + static_cast<std::size_t>(i) * rowBytes);
        }
        const std::size_t bytes = static_cast<std::size_t>(count) * rowBytes;
        band.adler = adler32_z(band.adler, slice.data(), bytes);
        const bool bandEnds = row + count == rows.end;
        // Z_FINISH marks the final block of the whole stream, so only the last band may use it; a
        // decoder would stop there and ignore later bands.
        const int flush = !bandEnds ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        written = stream.Deflate(slice.data(), bytes, flush, band.deflated, written);
    }
    band.deflated.resize(written);
    return band;
}

// CMF: deflate with a 32 KiB window; FLG: the level class, then check bits
// that make the pair a multiple of 31.
void WriteHeader(int level, std::uint8_t* out)
{
    const int cmf = 0x78;
    const int levelClass = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    int flg = levelClass << 6;
    // Level 6 gives class 2 and flg 128: 30720 + 128 = 30848 leaves remainder 3, so 28 is added
    // and the bytes are 0x78 0x9C.
    const int remainder = (cmf * 256 + flg) % 31;
    if (remainder != 0) {
        flg += 31 - remainder;
    }
    out[0] = static_cast<std::uint8_t>(cmf);
    out[1] = static_cast<std::uint8_t>(flg);
}

// Most significant byte first, as the zlib format requires.
void AppendChecksum(uLong adler, std::vector<std::uint8_t>& out)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
}

} // namespace

std::vector<std::vector<std::uint8_t>> BandDeflater::Compress(int rowCount, std::size_t rowBytes,
                                                              const RowWriter& writeRow, int level, int threads)
{
    // A row goes to zlib in one call, so it must fit zlib's 32-bit lengths.
    if (rowCount <= 0 || rowBytes == 0 || rowBytes > std::numeric_limits<uInt>::max() || level < 0 || level > 9 ||
        threads < 1) {
        throw std::invalid_argument("BandDeflater::Compress: bad rows, level or thread count");
    }
    const std::size_t totalBytes = static_cast<std::size_t>(rowCount) * rowBytes;
    // About 600,000 bytes give 2 bands even when 4 threads are allowed. The cap at rowCount means
    // no band is empty.
    const int bandCount = static_cast<int>(std::clamp<std::size_t>(
        totalBytes / MinBandBytes, 1, static_cast<std::size_t>(std::min(threads, rowCount))));
    auto rangeOf = [&](int band) {
        // 10 rows in 3 bands split at 0, 3, 6 and 10. Neighbours share a boundary, so no row is
        // skipped or done twice; long long keeps the product from overflowing.
        const auto split = [&](int b) { return static_cast<int>(static_cast<long long>(rowCount) * b / bandCount); };
        return RowRange{split(band), split(band + 1)};
    };
    auto deflateBand = [&](int band) {
        return DeflateBand(rangeOf(band), rowBytes, writeRow, level, band == bandCount - 1,
                           band == 0 ? HeaderBytes : 0);
    };
    std::vector<std::future<Band>> others;
    for (int band = 1; band < bandCount; ++band) {
        // The tasks refer to this function's locals and to writeRow. A future from std::async
        // waits in its destructor, so those outlive the tasks even if band 0 throws below.
        others.push_back(std::async(std::launch::async, deflateBand, band));
    }
    std::vector<Band> bands;
    bands.push_back(deflateBand(0));
    for (auto& other : others) {
        // get() rethrows what a band's task threw. Going through the futures in creation order
        // keeps the bands in row order.
        bands.push_back(other.get());
    }

    uLong adler = bands.front().adler;
    for (std::size_t i = 1; i < bands.size(); ++i) {
        // The order matters: each step appends the next band's bytes to those already covered.
        adler = adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].rawBytes));
    }
    WriteHeader(level, bands.front().deflated.data());
    AppendChecksum(adler, bands.back().deflated);
    std::vector<std::vector<std::uint8_t>> pieces;
    for (Band& band : bands) {
        pieces.push_back(std::move(band.deflated));
    }
    return pieces;
}

} // namespace engine
