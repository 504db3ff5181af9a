/*
 * Drives the recording platform double through the static calls of Application, so a test covers
 * the forwarding as well as the recording. The fixture installs the fake for the length of one
 * test, and the tests then compare the links, clipboard texts and read count it kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/FakePlatform.h"

namespace platform {
namespace {

// The app reaches the platform through Application; the fake records it.
class FakePlatformThroughApplication : public ::testing::Test {
protected:
    FakePlatformThroughApplication() { engine::Application::SetPlatform(&fake); }
    // Runs before the member fake is destroyed, so Application is not left pointing at a dead
    // object.
    ~FakePlatformThroughApplication() override { engine::Application::SetPlatform(nullptr); }

    FakePlatform fake;
};

TEST_F(FakePlatformThroughApplication, RecordsOpenedLinksInOrder) {
    engine::Application::OpenURL("https://tobrin.example/album");
    engine::Application::OpenURL("https://tobrin.example/feedback");
    EXPECT_EQ(fake.openedUrls,
              (std::vector<std::string>{"https://tobrin.example/album", "https://tobrin.example/feedback"}));
}

TEST_F(FakePlatformThroughApplication, AnswersTheScriptedClipboardAndRecordsWrites) {
    fake.clipboard = "scripted";
    EXPECT_EQ(engine::Application::systemCopyBuffer(), "scripted");

    engine::Application::SetSystemCopyBuffer("first");
    engine::Application::SetSystemCopyBuffer("second");
    EXPECT_EQ(engine::Application::systemCopyBuffer(), "second");

    EXPECT_EQ(fake.clipboardWrites, (std::vector<std::string>{"first", "second"}));
    // The two systemCopyBuffer calls count as reads; the two writes add nothing.
    EXPECT_EQ(fake.clipboardReads, 2);
}

}  // namespace
}  // namespace platform
