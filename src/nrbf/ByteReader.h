/*
 * Reads numbers and strings one after another from a byte span, advancing one shared offset. Each
 * read passes through Need before it touches the bytes, so a failed check leaves the offset at the
 * start of the piece that did not fit, and `what` names that piece in the error.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include <fmt/format.h>

#include "nrbf/SerializationError.h"

namespace nrbf {

// Little-endian cursor over a stream; running past the end is a SerializationError.
class ByteReader {
public:
    // Holds a view, not a copy: the bytes must outlive the reader.
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }

    void Need(std::size_t count, const char* what) const {
        if (count > Remaining()) {
            throw SerializationError(
                fmt::format("stream ends inside {} at offset {} ({} bytes needed, {} left)", what, offset_,
                            count, Remaining()));
        }
    }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes_[offset_++];
    }

    template <class T>
    T Fixed(const char* what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return value;
    }

    std::int32_t I32(const char* what) { return Fixed<std::int32_t>(what); }

    // A count that must not be negative.
    std::int32_t Count(const char* what) {
        const std::int32_t value = I32(what);
        // I32 has already moved the cursor, so - 4 points back at the count itself.
        if (value < 0) throw SerializationError(fmt::format("negative {} {} at offset {}", what, value, offset_ - 4));
        return value;
    }

    // LengthPrefixedString: a 7-bit varint byte count, then UTF-8.
    std::string String(const char* what) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) throw SerializationError(fmt::format("bad length prefix of {} at offset {}", what, offset_));
            const std::uint8_t byte = U8(what);
            // The fifth byte may add just three bits, which caps the length at 2^31 - 1; the mask
            // also rejects a further continuation bit.
            if (shift == 28 && (byte & 0xF8) != 0) {
                throw SerializationError(fmt::format("length of {} out of range at offset {}", what, offset_));
            }
            // Low groups come first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        Need(length, what);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
        offset_ += length;
        return text;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace nrbf
