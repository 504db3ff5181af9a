#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/core/DamagedFile.h"
#include "app/storage/DataUtility.h"
#include "engine/core/FileBytes.h"
#include "nrbf/SerializationError.h"

namespace app {

// Loading of a record file that the app owns and rewrites.
class RecordFile {
public:
    // The record in the envelope at path, or none when there is no file. A file that is there but
    // cannot be read back (unreadable, not an envelope, a damaged stream, another root record) is
    // moved aside as damaged and also gives none: the caller starts a fresh record, and the user's
    // file is kept instead of being overwritten by the next save.
    template <nrbf::BoundRecord T>
    static std::shared_ptr<T> LoadOrMoveAside(const std::filesystem::path& path, const engine::Clock& clock,
                                              std::string_view what) {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return nullptr;
        const auto bytes = engine::ReadFileBytes(path);
        if (!bytes) {
            engine::DamagedFile::MoveAside(path, clock, what, "the file cannot be read");
            return nullptr;
        }
        try {
            return DataUtility::DeSerialize<T>(DataUtility::DeCompress(*bytes));
        } catch (const DecompressError& damage) {
            engine::DamagedFile::MoveAside(path, clock, what, damage.what());
        } catch (const nrbf::SerializationError& damage) {
            engine::DamagedFile::MoveAside(path, clock, what, damage.what());
        } catch (const nrbf::InvalidCastError& damage) {
            engine::DamagedFile::MoveAside(path, clock, what, damage.what());
        }
        return nullptr;
    }
};

}  // namespace app
