// Record envelope bytes as a record file or a message from the phone brings them: gzip
// first, then the MS-NRBF stream read as each root record.
#include <cstdint>
#include <cstring>
#include <span>

#include "RootRecords.h"
#include "app/storage/DataUtility.h"
#include "engine/core/Log.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// Some mutations stay on the gzip layer itself, so damaged envelopes keep being tried.
constexpr unsigned GzipMutationShare = 8;
constexpr std::size_t StreamGrowth = 256;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every damaged stream logs an error; echoing them would dominate the run.
    engine::Log::SetEchoToStderr(false);
    return 0;
}

// A mutated gzip member almost always fails its CRC; mutating the stream inside and
// wrapping it again lets most inputs reach the record reader.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % GzipMutationShare == 0) return LLVMFuzzerMutate(data, size, maxSize);
    app::Bytes stream;
    try {
        stream = app::DataUtility::DeCompress(std::span(data, size));
    } catch (const app::DecompressError&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::size_t used = stream.size();
    stream.resize(used + StreamGrowth);
    stream.resize(LLVMFuzzerMutate(stream.data(), used, stream.size()));
    const app::Bytes envelope = app::DataUtility::Compress(stream);
    if (envelope.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, envelope.data(), envelope.size());
    return envelope.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::Bytes stream;
    try {
        stream = app::DataUtility::DeCompress(std::span(data, size));
    } catch (const app::DecompressError&) {
        return 0;
    }
    tobrin_fuzz::ForEachRootRecord([&]<class T>() {
        try {
            app::DataUtility::DeSerialize<T>(stream);
        } catch (const nrbf::SerializationError&) {
        } catch (const nrbf::InvalidCastError&) {
        }
    });
    return 0;
}
