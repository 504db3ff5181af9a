/*
 * Builds an MS-NRBF stream in memory, one record at a time. Each call appends bytes and returns
 * the builder, so calls chain in stream order, normally from Header to End. Nothing is checked,
 * which lets tests write invalid streams on purpose.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nrbf_test {

// Hand-made MS-NRBF streams for the cases the platform never writes.
class StreamBytes {
public:
    StreamBytes& U8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    // The format is little-endian and this copies the host's byte order, so the two agree on a
    // little-endian host.
    StreamBytes& I32(std::int32_t value) {
        std::uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes_.insert(bytes_.end(), raw, raw + 4);
        return *this;
    }
    // Writes the byte count seven bits at a time, low bits first, with the high bit set while more
    // follow: 200 becomes C8 01. An empty text still writes one zero byte, because the loop runs
    // at least once.
    StreamBytes& Str(const std::string& text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            std::uint8_t byte = length & 0x7F;
            length >>= 7;
            if (length != 0) byte |= 0x80;
            bytes_.push_back(byte);
        } while (length != 0);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    StreamBytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBytes& Library(std::int32_t id, const std::string& name) { return U8(12).I32(id).Str(name); }
    // A system class with members all typed Object (binary type 2).
    StreamBytes& ObjectClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members) {
        U8(4).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& member : members) Str(member);
        // All type bytes follow all names. The values are left to the caller, one record per
        // member.
        for (std::size_t i = 0; i < members.size(); ++i) U8(2);
        return *this;
    }
    StreamBytes& Reference(std::int32_t id) { return U8(9).I32(id); }
    StreamBytes& Null() { return U8(10); }
    StreamBytes& String(std::int32_t id, const std::string& text) { return U8(6).I32(id).Str(text); }
    StreamBytes& End() { return U8(11); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace nrbf_test
