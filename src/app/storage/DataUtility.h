#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "nrbf/Serializer.h"

namespace app {

using Bytes = std::vector<std::uint8_t>;

// Bytes that are not one complete, intact gzip member.
class DecompressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The record envelope: gzip around the MS-NRBF stream of a record's object graph.
class DataUtility {
public:
    static Bytes Compress(const Bytes& input);
    // The save path hands Serialize's result on unchecked; none is refused here, so a failed
    // serialisation never reaches the file.
    static Bytes Compress(const std::optional<Bytes>& input);
    static Bytes DeCompress(std::span<const std::uint8_t> input);

    // The MS-NRBF bytes of the graph rooted at data; none (logged) when it cannot be serialised.
    template <nrbf::BoundRecord U>
    static std::optional<Bytes> Serialize(const U& data) {
        try {
            return nrbf::Serialize(data);
        } catch (const nrbf::SerializationError& error) {
            engine::Log::Error("Failed to serialize.Reason:{0}", error.what());
            return std::nullopt;
        }
    }

    // The graph read from MS-NRBF bytes; a null root is returned as null. A stream that cannot
    // be read is logged and rethrown; a well-formed graph of another root class is an
    // nrbf::InvalidCastError, not logged.
    template <nrbf::BoundRecord Info>
    static std::shared_ptr<Info> DeSerialize(std::span<const std::uint8_t> bytes) {
        try {
            return nrbf::Deserialize<Info>(bytes);
        } catch (const nrbf::SerializationError& error) {
            engine::Log::Error("Failed to Deserialize.Reason:{0} bytesLen:{1}", error.what(), bytes.size());
            throw;
        }
    }
};

}  // namespace app
