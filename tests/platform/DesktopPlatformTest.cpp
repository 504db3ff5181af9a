#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../app/storage/TempFolder.h"
#include "engine/core/Log.h"
#include "platform/DesktopPlatform.h"

namespace platform {
namespace {

using app::testing::TempFolder;
using ::testing::HasSubstr;

// An xdg-open on PATH that writes its arguments (count, then each ending in
// NUL) to calls/<pid> in one rename, so a file seen is a finished call.
class FakeOpener : public ::testing::Test {
protected:
    FakeOpener() {
        std::filesystem::create_directories(bin / "");
        std::filesystem::create_directories(calls());
        const std::filesystem::path opener = bin / "xdg-open";
        std::ofstream(opener)
            << "#!/bin/sh\n"
               "out='"
            << calls().string()
            << "/'$$\n"
               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\"\n"
               "mv \"$out.part\" \"$out\"\n";
        // The temporary stream has closed the script by now, and a file made by ofstream has no
        // execute permission until this call.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // A copy is needed because setenv may invalidate the pointer getenv returned.
        savedPath_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    }
    ~FakeOpener() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    std::filesystem::path calls() const { return scratch / "calls"; }

    // The recorded calls once count of them exist (waiting at most 10 s).
    std::vector<std::string> WaitForCalls(std::size_t count) {
        std::vector<std::string> recorded;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            // Each pass reads the whole folder again, so calls from the previous pass must not be
            // counted twice.
            recorded.clear();
            // A name ending in .part is a call still being written. Directory order is
            // unspecified, so results come in no promised order.
            for (const auto& entry : std::filesystem::directory_iterator(calls()))
                if (entry.path().extension() != ".part") {
                    const std::vector<std::uint8_t> bytes = app::testing::ReadBytes(entry.path());
                    recorded.emplace_back(bytes.begin(), bytes.end());
                }
            if (recorded.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After a timeout this returns whatever was found, so the caller's comparison fails
        // instead of hanging.
        return recorded;
    }

    // The NUL is added as a char; a "\0" literal would append nothing.
    static std::string OneArgument(const std::string& argument) { return "1\n" + argument + '\0'; }

    TempFolder scratch;
    // Initialised from scratch, so it must stay declared after it.
    std::filesystem::path bin = scratch / "bin";
    engine::LogCapture log;

private:
    std::string savedPath_;
};

TEST_F(FakeOpener, UrlReachesXdgOpenAsOneArgumentUntouchedByAShell) {
    // A shell would split this at the space and act on the $(id), backticks, semicolon and pipe.
    const std::string url = "https://tobrin.example/a b?x=1&y=$(id);`id` | true";
    DesktopPlatform desktop;

    desktop.OpenUrl(url);

    EXPECT_EQ(WaitForCalls(1), (std::vector<std::string>{OneArgument(url)}));
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(FakeOpener, RefusedUrlStartsNothing) {
    DesktopPlatform desktop;
    desktop.OpenUrl("--help");
    desktop.OpenUrl("https://tobrin.example/\nrm");
    // The accepted link goes last, giving the wait below a call to end on.
    desktop.OpenUrl("https://tobrin.example/ok");

    EXPECT_EQ(WaitForCalls(1), (std::vector<std::string>{OneArgument("https://tobrin.example/ok")}));
    EXPECT_TRUE(log.Contains("Refused to open a link that is not a plain URL: '--help'"));
}

TEST_F(FakeOpener, MissingOpenerIsLoggedNotThrown) {
    DesktopPlatform desktop("tobrin-no-such-opener");
    EXPECT_NO_THROW(desktop.OpenUrl("https://tobrin.example/"));
    // ElementsAre also demands that this is the only error line.
    EXPECT_THAT(log.ErrorLines(), ::testing::ElementsAre(HasSubstr("Cannot start tobrin-no-such-opener")));
    EXPECT_FALSE(DesktopPlatform::Spawn("tobrin-no-such-opener", {}));
}

TEST(DesktopPlatform, OpenableUrls) {
    struct Case {
        std::string url;
        bool openable;
    };
    // Non-ASCII text passes; an empty string, a leading dash and control characters do not. The
    // embedded NUL case is built from std::string because a plain literal would end there.
    const Case cases[] = {
        {"https://tobrin.example/page?q=1", true},
        {"mailto:someone@tobrin.example", true},
        {"https://tobrin.example/中文", true},
        {"", false},
        {"-x", false},
        {"--new-window=https://x", false},
        {"https://a\nb", false},
        {"https://a\tb", false},
        {std::string("https://a") + '\0' + "b", false},
        {"https://a\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopPlatform::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(DesktopPlatform, WithoutAWindowTheClipboardIsKeptInProcess) {
    DesktopPlatform desktop;
    EXPECT_EQ(desktop.GetClipboard(), "");
    desktop.SetClipboard("联系人 tobrin-42");
    EXPECT_EQ(desktop.GetClipboard(), "联系人 tobrin-42");
    // A second instance starts empty, so the text belongs to the object and is not shared.
    DesktopPlatform other;
    EXPECT_EQ(other.GetClipboard(), "");
}

}  // namespace
}  // namespace platform
