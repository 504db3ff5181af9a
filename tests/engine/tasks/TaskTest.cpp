/*
 * Tests when coroutine tasks resume, how they nest and fail, and what ends them. The coroutines at
 * the top append events to a Trace, which stamps each with the frame number, so one list
 * comparison checks both order and timing. Tests start them through a Host component, drive the
 * frames with engine.Step or StepFrames, and then compare the events. Where a test must see that a
 * coroutine frame was freed, it passes in a token from Watched and asks whether that has expired.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

namespace engine {
namespace {

struct Trace {
    std::vector<std::string> events;
    void Add(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

// A coroutine frame keeps its parameters: a token passed in expires
// exactly when the frame is freed.
using Token = std::shared_ptr<int>;

// Give hands over the only strong reference and leaves token empty, so from then on freed()
// depends on the coroutine alone. token must stay declared before watch, which is initialised from
// it.
struct Watched {
    Token token = std::make_shared<int>();
    std::weak_ptr<int> watch = token;
    Token Give() { return std::exchange(token, nullptr); }
    bool freed() const { return watch.expired(); }
};

struct Host : Component {};

struct Request {
    bool finished = false;
    bool Done() const { return finished; }
};

Task WaitFrames(Trace& trace, int frames) {
    trace.Add("start");
    for (int i = 0; i < frames; ++i) {
        co_await Wait::NextFrame();
        trace.Add("frame");
    }
    trace.Add("end");
}

Task WaitSeconds(Trace& trace, double seconds) {
    co_await Wait::Seconds(seconds);
    trace.Add("seconds");
}

Task WaitEndOfFrame(Trace& trace) {
    co_await Wait::EndOfFrame();
    trace.Add("eof");
    co_await Wait::EndOfFrame();
    trace.Add("eof");
}

Task WaitRequest(Trace& trace, Request& request) {
    co_await request;
    trace.Add("request");
}

Task Child(Trace& trace) {
    trace.Add("child");
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    trace.Add("child end");
}

Task Parent(Trace& trace) {
    trace.Add("parent");
    co_await Child(trace);
    trace.Add("parent resumed");
}

Task Failing(Trace& trace) {
    co_await Wait::NextFrame();
    trace.Add("throwing");
    throw std::runtime_error("task failed");
}

Task Catching(Trace& trace) {
    try {
        co_await Failing(trace);
    } catch (const std::runtime_error& e) {
        trace.Add(std::string("caught ") + e.what());
    }
}

Task Forever(Token) {
    for (;;) co_await Wait::NextFrame();
}

// The outer token lives in this frame and the inner one in the frame of the awaited Forever, so a
// test can tell whether both links of the chain were freed.
Task Nested(Token, Token inner) { co_await Forever(std::move(inner)); }

Task DestroySelf(Component& host, Trace& trace) {
    co_await Wait::NextFrame();
    trace.Add("destroying");
    // The task is still running its own body here. The await below is where it must stop for good,
    // so "after destroy" is not expected in the trace.
    DestroyImmediate(host.gameObject());
    co_await Wait::NextFrame();
    trace.Add("after destroy");
}

// Members are built in declaration order, which matters here: engine needs clock, and scene and
// host are both taken from engine.
class TaskTest : public ::testing::Test {
protected:
    Trace trace;
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.scene();
    Host& host = scene.CreateGameObject("Host").AddComponent<Host>();
    LogCapture log;
};

using Events = std::vector<std::string>;

TEST_F(TaskTest, RunsToFirstWaitWhenStartedThenOncePerFrame) {
    host.StartTask(WaitFrames(trace, 2));
    EXPECT_EQ(trace.events, (Events{"start@0"}));
    engine.StepFrames(3);
    EXPECT_EQ(trace.events, (Events{"start@0", "frame@1", "frame@2", "end@2"}));
    EXPECT_EQ(scene.tasks().runningCount(), 0u);
}

TEST_F(TaskTest, NextFrameAwaitedDuringAFrameResumesInTheNextOne) {
    engine.Step();
    host.StartTask(WaitFrames(trace, 1));  // as if from Update of frame 1
    engine.Step();
    EXPECT_EQ(trace.events, (Events{"start@1", "frame@2", "end@2"}));
}

TEST_F(TaskTest, SecondsCountScaledEngineTime) {
    struct Case {
        float timeScale;
        double seconds;
        long frame;
    };
    // With 1/30 s per frame, 1 s takes 30 frames and 0.1 s takes 3. At half scale each frame
    // counts as 1/60 s, so 1 s takes 60. A wait of 0 s still lasts until the next frame.
    for (const Case c : {Case{1, 1.0, 30}, Case{0.5f, 1.0, 60}, Case{1, 0.0, 1}, Case{1, 0.1, 3}}) {
        ManualClock ownClock;
        Engine own(ownClock);
        Time::SetTimeScale(c.timeScale);
        Trace ownTrace;
        Host& ownHost = own.scene().CreateGameObject("Host").AddComponent<Host>();
        ownHost.StartTask(WaitSeconds(ownTrace, c.seconds));
        own.StepFrames(static_cast<int>(c.frame) - 1);
        EXPECT_TRUE(ownTrace.events.empty()) << c.seconds << "s at scale " << c.timeScale;
        own.Step();
        EXPECT_EQ(ownTrace.events, (Events{"seconds@" + std::to_string(c.frame)}))
            << c.seconds << "s at scale " << c.timeScale;
    }
    // The scale is set through Time and not on an engine, so it is put back for the tests that
    // follow.
    Time::SetTimeScale(1);
}

TEST_F(TaskTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
    engine.SetRenderHook([this] { trace.Add("render"); });
    engine.Step();
    // Drops the render event of frame 1, so the list starts with frame 2.
    trace.events.clear();
    struct Starter : Component {
        Trace* trace = nullptr;
        bool started = false;
        void Update() override {
            if (started) return;
            started = true;
            StartTask(WaitEndOfFrame(*trace));
        }
    };
    scene.CreateGameObject("Starter").AddComponent<Starter>().trace = &trace;
    engine.StepFrames(3);  // Start in frame 2, the task begins in its Update
    // The second wait begins after frame 2 was rendered, so it ends in frame 3 and not at once.
    // Frame 4 has only its render event because the task is over.
    EXPECT_EQ(trace.events, (Events{"render@2", "eof@2", "render@3", "eof@3", "render@4"}));
}

TEST_F(TaskTest, RequestIsPolledEachFrameUntilDone) {
    Request request;
    host.StartTask(WaitRequest(trace, request));
    engine.StepFrames(3);
    EXPECT_TRUE(trace.events.empty());
    request.finished = true;
    engine.Step();
    EXPECT_EQ(trace.events, (Events{"request@4"}));
}

TEST_F(TaskTest, FinishedRequestDoesNotWait) {
    Request request{true};
    host.StartTask(WaitRequest(trace, request));
    EXPECT_EQ(trace.events, (Events{"request@0"}));
}

TEST_F(TaskTest, ParentResumesWhenChildFinishes) {
    host.StartTask(Parent(trace));
    engine.StepFrames(3);
    // The child's two waits end in frames 1 and 2, and the parent goes on within frame 2 without
    // losing a frame.
    EXPECT_EQ(trace.events, (Events{"parent@0", "child@0", "child end@2", "parent resumed@2"}));
}

TEST_F(TaskTest, ChildExceptionComesOutOfTheAwait) {
    host.StartTask(Catching(trace));
    engine.StepFrames(2);
    EXPECT_EQ(trace.events, (Events{"throwing@1", "caught task failed@1"}));
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(TaskTest, ExceptionEndsOnlyThatTaskAndIsLogged) {
    host.StartTask(Failing(trace));
    host.StartTask(WaitFrames(trace, 3));
    engine.StepFrames(4);
    // Failing was started first and throws first in frame 1; the other task still gets its turn in
    // that frame.
    EXPECT_EQ(trace.events, (Events{"start@0", "throwing@1", "frame@1", "frame@2", "frame@3", "end@3"}));
    const auto errors = log.ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("task failed"), std::string::npos);
    EXPECT_NE(errors[0].find("'Host'"), std::string::npos);
}

// ends is what the test expects of the action: true when the whole chain must be freed, false when
// it must live on, as after disabling just the component.
struct EndCase {
    const char* name;
    void (*end)(Host& host);
    bool ends;
};

class TaskEnding : public TaskTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TaskEnding, FreesTheWholeChain) {
    Watched outer;
    Watched inner;
    host.StartTask(Nested(outer.Give(), inner.Give()));
    engine.Step();
    GetParam().end(host);
    // Gives an ending that is carried out during a frame, and not in the call itself, time to
    // happen before the checks.
    engine.Step();
    EXPECT_EQ(outer.freed(), GetParam().ends);
    EXPECT_EQ(inner.freed(), GetParam().ends);
    EXPECT_EQ(scene.tasks().runningCount(), GetParam().ends ? 0u : 1u);
}

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

const EndCase endCases[] = {
    {"Destroy", [](Host& h) { Destroy(h.gameObject()); }, true},
    {"DestroyComponent", [](Host& h) { Destroy(h); }, true},
    {"DestroyImmediate", [](Host& h) { DestroyImmediate(h.gameObject()); }, true},
    {"Deactivate", [](Host& h) { h.gameObject().SetActive(false); }, true},
    {"DeactivateParent",
     [](Host& h) {
         // The host isn't switched off itself; its task has to end because an object above it is
         // inactive.
         GameObject& parent = h.scene().CreateGameObject("Parent");
         h.transform().SetParent(&parent.transform());
         parent.SetActive(false);
     },
     true},
    {"StopAllTasks", [](Host& h) { h.StopAllTasks(); }, true},
    {"DisableComponentOnly", [](Host& h) { h.SetEnabled(false); }, false},
};

INSTANTIATE_TEST_SUITE_P(Ways, TaskEnding, ::testing::ValuesIn(endCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TaskTest, TaskMayDestroyItsOwnObject) {
    host.StartTask(DestroySelf(host, trace));
    engine.StepFrames(3);
    EXPECT_EQ(trace.events, (Events{"destroying@1"}));
    EXPECT_EQ(scene.tasks().runningCount(), 0u);
}

TEST_F(TaskTest, StartOnInactiveObjectIsRefusedAndFreed) {
    Watched task;
    host.gameObject().SetActive(false);
    // An id of 0 means refused. The token is already inside the coroutine's frame, so its expiry
    // shows that the refused task was destroyed.
    EXPECT_EQ(host.StartTask(Forever(task.Give())), 0u);
    EXPECT_TRUE(task.freed());
    EXPECT_EQ(log.ErrorLines().size(), 1u);
}

TEST_F(TaskTest, StopTaskEndsJustThatOne) {
    Watched first;
    Watched second;
    const TaskId firstId = host.StartTask(Forever(first.Give()));
    host.StartTask(Forever(second.Give()));
    host.StopTask(firstId);
    // No step comes between StopTask and these checks, so the frame must be freed by the call
    // itself.
    EXPECT_TRUE(first.freed());
    EXPECT_FALSE(second.freed());
    EXPECT_EQ(scene.tasks().runningCount(), 1u);
}

}  // namespace
}  // namespace engine
