/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * order in Write matters: the bytes are flushed before the rename, so the new name cannot reach
 * the disk ahead of its content, and the folder is flushed last. TempFile owns the descriptor and
 * the temporary name, and its destructor removes the file if an exception comes before the rename.
 */
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine {

namespace {

std::string ErrnoText(std::string_view what, const std::filesystem::path& path, int error) {
    return fmt::format("{} {}: {}", what, path.string(), std::strerror(error));
}

// Owns the temporary file until it has been renamed into place.
class TempFile {
public:
    // Eight bytes go to the leading dot and the suffix, which leaves 247 for the target's name: 1
    // + 247 + 7 = 255.
    static constexpr std::size_t MaxNameBytes = 255;

    explicit TempFile(const std::filesystem::path& target) {
        // "." + name + ".XXXXXX" must itself be a legal name, so a long name is cut short here.
        const std::string name = target.filename().string().substr(0, MaxNameBytes - 8);
        // The temporary file sits in the target's own folder because rename does not work across
        // file systems.
        std::string pattern = (target.parent_path() / ("." + name + ".XXXXXX")).string();
        // mkstemp replaces the X characters in place, so pattern holds the real file name
        // afterwards.
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0)
            throw FileWriteError(ErrnoText("cannot create a temporary file for", target, errno));
        path_ = pattern;
        KeepModeOf(target);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        Close();
        if (!committed_)
            ::unlink(path_.c_str());
    }

    void WriteAll(std::span<const std::uint8_t> bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            // A signal before any byte was written is no failure; the same range is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw FileWriteError(ErrnoText("cannot write", path_, errno));
            // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
            done += static_cast<std::size_t>(n);
        }
    }

    void SyncAndClose() {
        if (::fsync(fd_) != 0)
            throw FileWriteError(ErrnoText("cannot flush", path_, errno));
        // fd_ is cleared before the close, so that a failing close is not repeated by the
        // destructor on a number that may already belong to another file.
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw FileWriteError(ErrnoText("cannot close", path_, errno));
    }

    void RenameTo(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            throw FileWriteError(ErrnoText("cannot replace", target, errno));
        // The temporary name is gone now, so the destructor must not unlink it.
        committed_ = true;
    }

private:
    // mkstemp makes the file private; a replaced file keeps the permissions it had.
    void KeepModeOf(const std::filesystem::path& target) {
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(fd_, old.st_mode & 07777);
    }

    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::filesystem::path path_;
    bool committed_ = false;
};

// The rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw FileWriteError(ErrnoText("cannot open folder", folder, errno));
    int result = ::fsync(fd);
    // Saved at once, since close may overwrite errno.
    int error = errno;
    ::close(fd);
    if (result != 0)
        throw FileWriteError(ErrnoText("cannot flush folder", folder, error));
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // A bare file name has an empty parent path; made absolute, it yields a folder that SyncFolder
    // can open.
    std::filesystem::path target = std::filesystem::absolute(path);
    TempFile temp(target);
    temp.WriteAll(bytes);
    temp.SyncAndClose();
    temp.RenameTo(target);
    SyncFolder(target.parent_path());
}

}  // namespace engine
