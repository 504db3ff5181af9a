#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/storage/DataUtility.h"

namespace app {

// Why a record file could not be shown or written, in terms support staff can act on.
class RecordFileError : public std::runtime_error {
public:
    enum class Kind { MissingFile, NotARecord, Damaged, CannotWrite };

    RecordFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

// Record files as a whole, for the inspector: envelope or raw MS-NRBF in, JSON out, and back.
class RecordFile {
public:
    // The root classes the app keeps in files or sends to the device.
    static bool IsRootClass(std::string_view className);
    // The gzip magic; anything else is taken as a raw MS-NRBF stream.
    static bool IsEnvelope(std::span<const std::uint8_t> bytes);

    static Bytes ReadBytes(const std::filesystem::path& path);
    static std::string Dump(std::span<const std::uint8_t> fileBytes);
    static Bytes Convert(std::string_view json, bool raw);
    static void Write(const std::filesystem::path& path, const Bytes& bytes);
};

}  // namespace app
