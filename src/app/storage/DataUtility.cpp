/*
 * Wraps bytes in a gzip member and unwraps them again with zlib. Both directions first check that
 * the input length fits zlib's counter, then open a stream object whose destructor frees zlib's
 * state, even when an exception leaves the call. Compression produces its output in one call,
 * while decompression, not knowing the final size, collects it piece by piece.
 */
#include "app/storage/DataUtility.h"

#include <array>
#include <limits>
#include <string>

#include <zlib.h>

namespace app {

namespace {

// 15 is zlib's largest window; adding 16 selects the gzip wrapper instead of the zlib one.
constexpr int GzipWindowBits = 15 + 16;
constexpr int MemoryLevel = 8;
constexpr std::size_t ReadStep = 1024;
constexpr int UnixOs = 3;

// Releases a zlib stream on every path out of a call.
class DeflateStream {
public:
    DeflateStream() {
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("cannot start gzip compression");
    }
    // Not copyable, since two copies would both end the same zlib state.
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;
    ~DeflateStream() { deflateEnd(&stream); }
    z_stream stream{};
};

class InflateStream {
public:
    InflateStream() {
        if (inflateInit2(&stream, GzipWindowBits) != Z_OK)
            throw std::runtime_error("cannot start gzip decompression");
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
    ~InflateStream() { inflateEnd(&stream); }
    z_stream stream{};
};

std::string ZlibMessage(const z_stream& stream, int code) {
    // zlib leaves msg null for some errors, so the numeric code stands in.
    if (stream.msg != nullptr)
        return stream.msg;
    return "zlib error " + std::to_string(code);
}

}  // namespace

void CheckFitsZlib(std::span<const std::uint8_t> input) {
    // avail_in is a uInt, narrower than size_t on 64-bit platforms; a longer input would be
    // silently cut by the casts below.
    if (input.size() > std::numeric_limits<uInt>::max())
        throw std::length_error("record too large for the envelope");
}

Bytes DataUtility::Compress(const Bytes& input) {
    CheckFitsZlib(input);
    DeflateStream compressor;
    // A fixed header (no name, no time, Unix) keeps the envelope of a record byte-stable.
    gz_header header{};
    header.os = UnixOs;
    // zlib keeps the pointer rather than a copy, so header has to stay alive until deflate has
    // written it.
    if (deflateSetHeader(&compressor.stream, &header) != Z_OK)
        throw std::runtime_error("cannot set the gzip header");

    // The bound is asked for after the header is set, so it covers the header too and leaves room
    // to finish in one call.
    Bytes output(deflateBound(&compressor.stream, static_cast<uLong>(input.size())));
    compressor.stream.next_in = const_cast<Bytef*>(input.data());
    compressor.stream.avail_in = static_cast<uInt>(input.size());
    compressor.stream.next_out = output.data();
    compressor.stream.avail_out = static_cast<uInt>(output.size());
    int code = deflate(&compressor.stream, Z_FINISH);
    // With Z_FINISH, only Z_STREAM_END means the trailer was written; even Z_OK would mean
    // incomplete output.
    if (code != Z_STREAM_END)
        throw std::runtime_error("gzip compression failed: " + ZlibMessage(compressor.stream, code));
    output.resize(compressor.stream.total_out);
    return output;
}

Bytes DataUtility::Compress(const std::optional<Bytes>& input) {
    if (!input)
        throw std::invalid_argument("nothing to compress: the record was not serialised");
    return Compress(*input);
}

Bytes DataUtility::DeCompress(std::span<const std::uint8_t> input) {
    CheckFitsZlib(input);
    InflateStream decompressor;
    decompressor.stream.next_in = const_cast<Bytef*>(input.data());
    decompressor.stream.avail_in = static_cast<uInt>(input.size());

    Bytes output;
    std::array<std::uint8_t, ReadStep> buffer{};
    // Only the first member counts; anything after its trailer is not read.
    for (;;) {
        // The same buffer is refilled on each pass: 2500 bytes of content arrive as 1024, 1024 and
        // 452.
        decompressor.stream.next_out = buffer.data();
        decompressor.stream.avail_out = static_cast<uInt>(buffer.size());
        int code = ::inflate(&decompressor.stream, Z_NO_FLUSH);
        std::size_t produced = buffer.size() - decompressor.stream.avail_out;
        // Appended before the code is examined, because the call that reports the end can also
        // deliver the last bytes.
        output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(produced));
        if (code == Z_STREAM_END)
            return output;
        // No progress is possible without more input. Empty input ends here as well, on the first
        // pass.
        if (code == Z_BUF_ERROR || (code == Z_OK && produced == 0 && decompressor.stream.avail_in == 0))
            throw DecompressError("the gzip data ends before its member is complete");
        if (code != Z_OK)
            throw DecompressError("the data is not an intact gzip member: " + ZlibMessage(decompressor.stream, code));
    }
}

}  // namespace app
