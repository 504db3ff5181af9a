/*
 * Checks that file reads and writes run off the calling thread, report their end through a future
 * and call the finish callback only on success. Each future is waited on for up to ten seconds
 * before get, so a task that hangs fails an assertion first.
 */
#include "app/storage/AsyncIOUtility.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace app {
namespace {

using app::testing::ReadBytes;
using app::testing::TempFolder;
using app::testing::ToBytes;
using app::testing::WriteBytes;
using namespace std::chrono_literals;

TEST(AsyncIOUtilityTest, RewriteHoldsExactlyTheNewBytesAndReadsBack) {
    TempFolder folder;
    auto file = (folder / "photo.bin").string();
    // The old content is far longer than the three new bytes, so a write that failed to truncate
    // would leave a visible tail.
    WriteBytes(file, Bytes(5000, 0x11));

    std::atomic<bool> written = false;
    std::thread::id writer;
    auto write = AsyncIOUtility::WriteAsync(file, ToBytes("new"), [&] {
        writer = std::this_thread::get_id();
        written = true;
    });
    ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
    write.get();
    EXPECT_TRUE(written);
    // writer is a plain variable, so it may be read only once the callback has finished, which the
    // ready future has to guarantee.
    EXPECT_NE(writer, std::this_thread::get_id());
    EXPECT_EQ(ReadBytes(file), ToBytes("new"));

    Bytes read;
    auto reading = AsyncIOUtility::ReadAsync(file, [&](Bytes bytes) { read = std::move(bytes); });
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    reading.get();
    EXPECT_EQ(read, ToBytes("new"));
}

TEST(AsyncIOUtilityTest, WorksWithoutCallbacks) {
    TempFolder folder;
    auto file = (folder / "a.bin").string();
    auto write = AsyncIOUtility::WriteAsync(file, ToBytes("abc"), nullptr);
    ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
    write.get();
    auto read = AsyncIOUtility::ReadAsync(file, nullptr);
    ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
    // If the task tried to call the null callback and threw, the exception would come out here.
    EXPECT_NO_THROW(read.get());
    EXPECT_EQ(ReadBytes(file), ToBytes("abc"));
}

TEST(AsyncIOUtilityTest, FailuresEndTheTaskWithoutCallingFinish) {
    TempFolder folder;
    std::atomic<int> calls = 0;

    auto read = AsyncIOUtility::ReadAsync((folder / "missing.bin").string(), [&](Bytes) { ++calls; });
    // The parent folder does not exist, and the write is expected to fail instead of creating it.
    auto write = AsyncIOUtility::WriteAsync((folder / "no-folder" / "x.bin").string(), ToBytes("x"), [&] { ++calls; });

    ASSERT_EQ(read.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(write.wait_for(10s), std::future_status::ready);
    // A failed task still makes its future ready; the exception is held until get.
    EXPECT_THROW(read.get(), std::runtime_error);
    EXPECT_THROW(write.get(), std::runtime_error);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace app
