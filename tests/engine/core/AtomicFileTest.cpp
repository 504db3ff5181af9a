/*
 * Exercises AtomicFile::Write on real files in a temporary folder and judges it by what is left on
 * disk: the bytes read back, the permissions, or the names in the folder. A leftover temporary
 * file would show up as an extra name. The plain tests cover writes that succeed. The
 * parameterized suite takes a path from each case, may lower the process file size limit around
 * the write, and expects FileWriteError with the old record untouched.
 */
#include "engine/core/AtomicFile.h"

#include <csignal>
#include <functional>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "../../app/storage/TempFolder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using app::testing::ReadBytes;
using app::testing::TempFolder;
using app::testing::ToBytes;
using app::testing::WriteBytes;

TEST(AtomicFileTest, CreatesAndReplacesWithExactlyTheNewBytes) {
    TempFolder folder;
    auto file = folder / "record.data";

    AtomicFile::Write(file, ToBytes("a longer first version of the record"));
    EXPECT_EQ(ReadBytes(file), ToBytes("a longer first version of the record"));

    // The second text is shorter than the first, so a write over the old bytes without cutting the
    // file would leave a tail behind.
    AtomicFile::Write(file, ToBytes("short"));
    EXPECT_EQ(ReadBytes(file), ToBytes("short"));

    AtomicFile::Write(file, {});
    EXPECT_TRUE(ReadBytes(file).empty());
    EXPECT_THAT(folder.Names(), ElementsAre("record.data"));
}

TEST(AtomicFileTest, TakesANameOfTheLongestLengthAFolderHolds) {
    TempFolder folder;
    // 255 bytes is the usual limit for one name in a folder, so a temporary name made by adding a
    // suffix to this one would be refused.
    const std::string name(255, 'n');
    AtomicFile::Write(folder / name, ToBytes("photo"));
    EXPECT_EQ(ReadBytes(folder / name), ToBytes("photo"));
    EXPECT_THAT(folder.Names(), ElementsAre(name));
}

TEST(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile) {
    TempFolder folder;
    auto file = folder / "record.data";
    WriteBytes(file, ToBytes("old"));
    // 0640 differs from the 0600 of mkstemp and from the 0644 a new file gets under the common
    // umask 022, so a match points to a copied mode.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

    AtomicFile::Write(file, ToBytes("new"));

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Makes every write past `limit` bytes fail with EFBIG, as a full disk would mid-file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write
        // returns EFBIG instead, so this must come before the limit drops.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered. An unprivileged process may raise it again up to the
        // unchanged hard limit, which the destructor relies on.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undoes the steps in reverse, so the low limit is never in force while the old signal handler
    // is back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

struct FailureCase {
    const char* name;
    // Breaks the write of folder/"record.data" in one way; returns the path to write.
    std::function<std::filesystem::path(const TempFolder&)> prepare;
    bool limitFileSize;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class AtomicFileFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AtomicFileFailureTest, LeavesTheOldFileAndNoTemporaryFile) {
    TempFolder folder;
    WriteBytes(folder / "record.data", ToBytes("old record"));
    std::filesystem::path target = GetParam().prepare(folder);
    // Taken after prepare, which may itself add a name such as "taken".
    auto before = folder.Names();
    // 64 KiB is sixteen times the 4096-byte limit, so a limited write can fail with part of its
    // data already on disk.
    std::vector<std::uint8_t> large(64 * 1024, 0x5a);

    {
        // The limit holds for the whole process, so it ends with this block, before the checks
        // run.
        std::optional<FileSizeLimit> limit;
        if (GetParam().limitFileSize)
            limit.emplace(4096);
        EXPECT_THROW(AtomicFile::Write(target, large), FileWriteError);
    }

    EXPECT_EQ(ReadBytes(folder / "record.data"), ToBytes("old record"));
    EXPECT_EQ(folder.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AtomicFileFailureTest,
    ::testing::Values(
        FailureCase{"DiskFullWhileWriting", [](const TempFolder& f) { return f / "record.data"; }, true},
        FailureCase{"TargetIsAFolder",
                    [](const TempFolder& f) {
                        std::filesystem::create_directory(f / "taken");
                        WriteBytes(f / "taken" / "inside", ToBytes("x"));
                        return f / "taken";
                    },
                    false},
        FailureCase{"FolderMissing", [](const TempFolder& f) { return f / "absent" / "record.data"; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
