/*
 * Checks that a task awaiting WaitForFrame resumes after the frame has been rendered. The
 * component, its task and the render hook all append to one journal, whose order over two frames
 * shows where each resume falls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/IEnumeratorUtility.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace app {
namespace {

// Outlives a test, so a test that compares it has to clear it first.
std::vector<std::string> journal;

// Starts, in its first Update, a task that waits for the end of the frame twice.
class FrameWaiter : public engine::Component {
public:
    void Update() override {
        journal.push_back("Update");
        if (!started_) {
            started_ = true;
            // The task runs at once up to its first wait, which is why "task begins" comes before
            // LateUpdate.
            StartTask(WaitTwice());
        }
    }
    void LateUpdate() override { journal.push_back("LateUpdate"); }

private:
    engine::Task WaitTwice() {
        journal.push_back("task begins");
        co_await IEnumeratorUtility::WaitForFrame();
        journal.push_back("task after first wait");
        co_await IEnumeratorUtility::WaitForFrame();
        journal.push_back("task after second wait");
    }

    bool started_ = false;
};

TEST(IEnumeratorUtility, WaitForFrameIsOneSharedInstruction) {
    EXPECT_EQ(&IEnumeratorUtility::WaitForFrame(), &IEnumeratorUtility::WaitForFrame());
}

TEST(IEnumeratorUtility, WaitForFrameResumesAfterTheFrameIsRendered) {
    journal.clear();
    engine::ManualClock clock;
    engine::Engine engine{clock};
    engine.SetRenderHook([] { journal.push_back("Render"); });
    engine.scene().CreateGameObject("Waiter").AddComponent<FrameWaiter>();

    engine.StepFrames(2);

    // The second wait starts after the first Render, so it lasts until the Render of the next
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update", "task begins", "LateUpdate", "Render",
                                                 "task after first wait", "Update", "LateUpdate", "Render",
                                                 "task after second wait"}));
}

}  // namespace
}  // namespace app
