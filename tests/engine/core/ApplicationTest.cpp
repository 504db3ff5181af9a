/*
 * Checks the engine's application, frame timing and input services through their static
 * interfaces. As that state outlives a single test, each fixture puts it back in its destructor.
 * Time comes from a manual clock, so frame lengths are exact and do not depend on the machine.
 * Input tests inject events first and then call BeginFrame, which makes them visible for that
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

// Stands in for the system: it keeps opened links in order and holds the clipboard as a plain
// string, so a test can compare both.
class RecordingPlatform : public PlatformHooks {
public:
    std::vector<std::string> opened;
    std::string clipboard;
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    std::string GetClipboard() override { return clipboard; }
    void SetClipboard(const std::string& text) override { clipboard = text; }
};

class ApplicationTest : public ::testing::Test {
protected:
    ~ApplicationTest() override {
        // The platform a test installs is a local that is gone by now, so the pointer must not
        // stay behind for the next test.
        Application::SetPlatform(nullptr);
        Application::SetTargetFrameRate(-1);
    }
    // Declared before engine, which is constructed from it and must be destroyed first.
    ManualClock clock;
    Engine engine{clock};
};

TEST_F(ApplicationTest, LinksAndClipboardGoThroughThePlatform) {
    RecordingPlatform platform;
    Application::SetPlatform(&platform);

    Application::OpenURL("https://example.org/a?b=1&c=2");
    Application::SetSystemCopyBuffer("复制的文字");

    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/a?b=1&c=2"});
    EXPECT_EQ(platform.clipboard, "复制的文字");
    EXPECT_EQ(Application::systemCopyBuffer(), "复制的文字");
}

TEST_F(ApplicationTest, WithoutAPlatformLinksAreLoggedAndTheClipboardStaysInProcess) {
    LogCapture log;
    Application::OpenURL("https://example.org");
    Application::SetSystemCopyBuffer("x");
    EXPECT_EQ(Application::systemCopyBuffer(), "x");
    EXPECT_TRUE(log.Contains("https://example.org"));
}

TEST_F(ApplicationTest, EachManualFrameLastsOneIntervalOfTheTargetRate) {
    for (int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        Application::SetTargetFrameRate(fps);
        double before = clock.SteadySeconds();
        long frames = Time::frameCount();

        // As many frames as the rate, so the clock must move by one second: 30 frames of 1/30 s,
        // then 60 of 1/60 s.
        engine.StepFrames(fps);

        EXPECT_NEAR(clock.SteadySeconds() - before, 1.0, 1e-9);
        EXPECT_EQ(Time::frameCount() - frames, fps);
        EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / fps, 1e-6);
    }
}

TEST_F(ApplicationTest, QuitEndsTheRunLoopAfterTheCurrentFrame) {
    int frames = 0;
    engine.AddHook(FrameStage::AfterUpdate, [&frames] {
        // The quit request comes in the middle of frame 5. A sixth frame would raise the count to
        // 6 and fail the check below.
        if (++frames == 5)
            Application::Quit();
    });
    engine.Run();
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(Application::isQuitting());
}

class InputTest : public ::testing::Test {
protected:
    ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, ATapShowsBeganThenEndedAcrossTwoFrames) {
    Input::InjectTouchBegin(0, {100, 200});
    // Both events arrive before any frame. Showing only the last would lose the tap, so the end
    // has to wait for the second BeginFrame.
    Input::InjectTouchEnd(0, {100, 200});

    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));

    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TwoFingersMoveWithTheirDeltas) {
    Input::InjectTouchBegin(0, {10, 10});
    Input::InjectTouchBegin(1, {50, 50});
    // Uses up the Began phase, so the moves show in a frame of their own.
    Input::BeginFrame();
    Input::InjectTouchMove(0, {5, 10});
    Input::InjectTouchMove(1, {60, 55});
    Input::BeginFrame();

    ASSERT_EQ(Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Touch touch = Input::GetTouch(i);
        EXPECT_EQ(touch.phase, TouchPhase::Moved);
        // Picked by finger id, so the order of the touches does not matter. Finger 0 goes from x
        // 10 to 5, which is -5; finger 1 from (50, 50) to (60, 55), which is (10, 5).
        Vector2 expected = touch.fingerId == 0 ? Vector2{-5, 0} : Vector2{10, 5};
        EXPECT_EQ(touch.deltaPosition, expected);
    }
}

TEST_F(InputTest, TypedTextAndKeysLastOneFrame) {
    Input::InjectText("你好");
    Input::InjectKeyDown(Key::Return);
    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "你好");
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));

    Input::BeginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    // No key release was injected, so the key still counts as held although its down event has
    // passed.
    EXPECT_TRUE(Input::GetKey(Key::Return));
}

}  // namespace
}  // namespace engine::test
