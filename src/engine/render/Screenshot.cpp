/*
 * Saves a texture as a PNG through a temporary file that is renamed over the target last, so a
 * failed write leaves an existing file as it was.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// write() may take only part of the data, so the loop resumes after the bytes accepted; a call
// interrupted by a signal is retried.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool SavePng(const Texture2D& texture, const std::filesystem::path& path)
{
    if (texture.width() == 0 || texture.height() == 0) {
        Log::Error(fmt::format("Screenshot {} not written: empty image", path.string()));
        return false;
    }
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    std::filesystem::path temporary = path;
    // Staying in the target's directory keeps the rename within one filesystem.
    temporary += ".tmpXXXXXX";
    std::string pattern = temporary.string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        Log::Error(fmt::format("Screenshot {} not written: {}", path.string(), std::strerror(errno)));
        return false;
    }
    // mkstemp creates the file readable by its owner only, hence the fchmod. Syncing before the
    // rename puts the data on disk before the final name refers to it.
    const bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, png) && ::fsync(fd) == 0;
    // close() can overwrite errno, so the cause is kept for the message.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(pattern.c_str(), path.c_str()) != 0) {
        Log::Error(fmt::format("Screenshot {} not written: {}", path.string(), std::strerror(ok ? errno : savedErrno)));
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

} // namespace engine
