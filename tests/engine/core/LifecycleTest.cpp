/*
 * Pins down the order in which the engine calls component methods. A World holds an engine with a
 * manual clock, and Recorder components write their calls to its journal. The Scenario table
 * drives one parameterized test that builds a scene, runs frames, may act and runs more frames,
 * comparing the journal after each phase. Separate tests cover exceptions, pausing and fixed
 * steps, where a plain list of events is not enough.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Recorder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// Members are built from top to bottom and destroyed in reverse, so the engine goes before the
// clock it was built with, and the scene reference can be bound only after the engine exists.
struct World {
    Journal journal;  // outlives the scene, whose teardown still reports
    ManualClock clock;
    Engine engine{clock};
    Scene& scene = engine.scene();

    GameObject& Object(const char* name, Transform* parent = nullptr) { return scene.CreateGameObject(name, parent); }
    // On an active object, Awake and OnEnable run inside this call. Actions set on the returned
    // recorder are therefore too late for those two events, but in time for Start and later ones.
    Recorder& Add(GameObject& object, const char* tag) { return object.AddComponent<Recorder>(journal, tag); }
};

// Each scenario builds a scene, and optionally acts between frames; the
// journal is compared after each phase.
struct Scenario {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(World&)> build;
    Events afterBuild;
    int frames;
    Events afterFrames;
    // When null, the test ends after the first frames and the fields below are not looked at.
    std::function<void(World&)> then = nullptr;
    Events afterThen = {};
    int framesAfterThen = 0;
    Events afterLastFrames = {};
};

// Found by GoogleTest through the namespace of Scenario, so failures print the name instead of raw
// bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class Lifecycle : public ::testing::TestWithParam<Scenario> {};

TEST_P(Lifecycle, CallsInOrder) {
    const Scenario& s = GetParam();
    World world;
    s.build(world);
    // Take also empties the journal, so each comparison sees only the events of its own phase.
    EXPECT_EQ(world.journal.Take(), s.afterBuild) << "after build";
    world.engine.StepFrames(s.frames);
    EXPECT_EQ(world.journal.Take(), s.afterFrames) << "after the first frames";
    if (!s.then) return;
    s.then(world);
    EXPECT_EQ(world.journal.Take(), s.afterThen) << "after the action";
    world.engine.StepFrames(s.framesAfterThen);
    EXPECT_EQ(world.journal.Take(), s.afterLastFrames) << "after the last frames";
}

// The build and then steps are separate functions without common captures, so build leaves objects
// here for then. The pointers reach into the World of the running test and dangle once it ends. A
// then step may use only what its own build has set.
GameObject* savedObject = nullptr;
Recorder* savedRecorder = nullptr;

// In the expected lists a frame runs stage by stage across objects: pending Start calls, then
// Update, then LateUpdate, and last the queued destruction.
const Scenario scenarios[] = {
    {"AddedToActiveObject",
     [](World& w) { w.Add(w.Object("A"), "a"); },
     {"a.Awake", "a.OnEnable"},
     2,
     {"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
    {"AddedToInactiveObjectWaitsForActivation",
     [](World& w) {
         GameObject& a = w.Object("A");
         // Must come before Add, which would otherwise call Awake and OnEnable at once.
         a.SetActive(false);
         w.Add(a, "a");
         savedObject = &a;
     },
     {},
     1,
     {},
     [](World&) { savedObject->SetActive(true); },
     {"a.Awake", "a.OnEnable"},
     1,
     {"a.Start", "a.Update", "a.LateUpdate"}},
    {"InactiveParentHoldsBackChild",
     [](World& w) {
         GameObject& parent = w.Object("P");
         // Only the parent is switched off. The child's own flag stays on, so activating the
         // parent is enough to wake the child.
         parent.SetActive(false);
         w.Add(w.Object("C", &parent.transform()), "c");
         savedObject = &parent;
     },
     {},
     1,
     {},
     [](World&) { savedObject->SetActive(true); },
     {"c.Awake", "c.OnEnable"},
     1,
     {"c.Start", "c.Update", "c.LateUpdate"}},
    {"DisabledComponentStartsWhenEnabled",
     [](World& w) {
         savedRecorder = &w.Add(w.Object("A"), "a");
         // Awake and OnEnable have already run inside Add. Start has not, and it waits through the
         // disabled frame until the first frame after enabling.
         savedRecorder->SetEnabled(false);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable"},
     1,
     {},
     [](World&) { savedRecorder->SetEnabled(true); },
     {"a.OnEnable"},
     1,
     {"a.Start", "a.Update", "a.LateUpdate"}},
    {"AddedDuringUpdateStartsNextFrame",
     [](World& w) {
         Recorder& a = w.Add(w.Object("A"), "a");
         a.onUpdate = [&w](Recorder& self) {
             // The transform counts as a component, so the count is 2 with one recorder and 3 once
             // "b" is added. Without this check every Update would add another.
             if (self.gameObject().componentCount() == 2) w.Add(self.gameObject(), "b");
         };
     },
     {"a.Awake", "a.OnEnable"},
     2,
     {"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},
    {"ObjectCreatedInStartJoinsNextFrame",
     [](World& w) {
         Recorder& a = w.Add(w.Object("A"), "a");
         // Awake and OnEnable of "b" run inside a.Start, but its own Start waits for the next
         // frame even though the start stage is still going on. No guard is needed, as Start runs
         // once.
         a.onStart = [&w](Recorder&) { w.Add(w.Object("B"), "b"); };
     },
     {"a.Awake", "a.OnEnable"},
     2,
     {"a.Start", "b.Awake", "b.OnEnable", "a.Update", "a.LateUpdate", "b.Start", "a.Update", "b.Update",
      "a.LateUpdate", "b.LateUpdate"}},
    {"ReactivationEnablesAgainWithoutAwakeOrStart",
     [](World& w) {
         GameObject& a = w.Object("A");
         w.Add(a, "a");
         savedObject = &a;
     },
     {"a.Awake", "a.OnEnable"},
     1,
     {"a.Start", "a.Update", "a.LateUpdate"},
     [](World& w) {
         savedObject->SetActive(false);
         // A frame while inactive must add nothing: the journal shows only OnDisable and OnEnable
         // around it.
         w.engine.Step();
         savedObject->SetActive(true);
     },
     {"a.OnDisable", "a.OnEnable"},
     1,
     {"a.Update", "a.LateUpdate"}},
    {"DeactivatingParentStopsSubtree",
     [](World& w) {
         GameObject& parent = w.Object("P");
         w.Add(parent, "p");
         // With zero frames before the action, both Start calls are still pending when the parent
         // goes inactive, and the two later frames must not deliver them. OnDisable reaches the
         // parent first.
         w.Add(w.Object("C", &parent.transform()), "c");
         savedObject = &parent;
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"},
     0,
     {},
     [](World&) { savedObject->SetActive(false); },
     {"p.OnDisable", "c.OnDisable"},
     2,
     {}},
    {"DestroyInUpdateRunsAtEndOfFrame",
     [](World& w) {
         Recorder& a = w.Add(w.Object("A"), "a");
         // Destroy takes effect in two steps. The object gets no LateUpdate in this frame, while
         // OnDisable and OnDestroy wait until b.LateUpdate has run.
         a.onUpdate = [](Recorder& self) { Destroy(self.gameObject()); };
         w.Add(w.Object("B"), "b");
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"},
     2,
     {"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Update",
      "b.LateUpdate"}},
    {"DestroyingParentTakesChildren",
     [](World& w) {
         GameObject& parent = w.Object("P");
         w.Add(parent, "p");
         w.Add(w.Object("C", &parent.transform()), "c");
         // Destroyed before its first frame, so no Start appears. The whole subtree gets OnDisable
         // before the first OnDestroy, parent before child both times.
         Destroy(parent);
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"},
     1,
     {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
    {"DestroyedNeverActiveGetsNoCalls",
     [](World& w) {
         GameObject& a = w.Object("A");
         a.SetActive(false);
         w.Add(a, "a");
         // Awake never ran, so OnDisable and OnDestroy must not run either.
         Destroy(a);
     },
     {},
     1,
     {}},
    {"DestroyedComponentLeavesObject",
     [](World& w) {
         GameObject& a = w.Object("A");
         Recorder& first = w.Add(a, "a");
         w.Add(a, "b");
         // Destroys the component alone. "b" on the same object goes on updating in the second
         // frame.
         first.onUpdate = [](Recorder& self) { Destroy(self); };
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"},
     2,
     {"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.Update",
      "b.LateUpdate"}},
    {"DestroyImmediateOfLaterComponentInUpdate",
     [](World& w) {
         Recorder& a = w.Add(w.Object("A"), "a");
         Recorder& b = w.Add(w.Object("B"), "b");
         // Frees B in the middle of the update stage, before its turn: its Start has run, but
         // Update and LateUpdate never come. The captured reference dangles afterwards, so this
         // scenario may run only one frame.
         a.onUpdate = [&b](Recorder&) { DestroyImmediate(b.gameObject()); };
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"},
     1,
     {"a.Start", "b.Start", "a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, Lifecycle, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(LifecycleErrors, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    World world;
    LogCapture log;
    Recorder& failing = world.Add(world.Object("Failing"), "f");
    failing.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    world.Add(world.Object("Other"), "o");
    // Drops the Awake and OnEnable entries, so the list below starts with the first frame.
    world.journal.Take();

    world.engine.StepFrames(2);

    // Recorder notes an event before running its action, so f.Update is listed although it throws.
    // The failing component still gets LateUpdate and is updated again in the second frame.
    const Events expected{"f.Start",  "o.Start", "f.Update",     "o.Update", "f.LateUpdate", "o.LateUpdate",
                          "f.Update", "o.Update", "f.LateUpdate", "o.LateUpdate"};
    EXPECT_EQ(world.journal.Take(), expected);
    const auto errors = log.ErrorLines();
    // One error for each of the two frames, as the action throws every time.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update"), std::string::npos);
    EXPECT_NE(errors[0].find("'Failing'"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(LifecycleErrors, ExceptionInAwakeStillAddsTheComponent) {
    World world;
    LogCapture log;
    GameObject& object = world.Object("A");
    struct Throws : Component {
        void Awake() override { throw std::logic_error("bad awake"); }
    };
    // Awake runs inside AddComponent. The exception must stop there and reach only the log, or no
    // reference would come back.
    Throws& added = object.AddComponent<Throws>();
    EXPECT_EQ(object.GetComponent<Throws>(), &added);
    EXPECT_TRUE(log.Contains("bad awake"));
}

TEST(Pause, DeliveredToActiveEnabledComponentsOnly) {
    World world;
    world.Add(world.Object("A"), "a");
    Recorder& disabled = world.Add(world.Object("B"), "b");
    disabled.SetEnabled(false);
    GameObject& inactive = world.Object("C");
    world.Add(inactive, "c");
    inactive.SetActive(false);
    // Uses up the pending Start, so the frame after resuming shows only Update and LateUpdate.
    world.engine.Step();
    world.journal.Take();

    world.engine.Pause(true);
    // Repeating the current state must deliver nothing: a single Pause is expected below.
    world.engine.Pause(true);
    world.engine.StepFrames(3);  // no frames while paused
    world.engine.Pause(false);

    EXPECT_EQ(world.journal.Take(), (Events{"a.Pause", "a.Resume"}));
    world.engine.Step();
    EXPECT_EQ(world.journal.Take(), (Events{"a.Update", "a.LateUpdate"}));
}

TEST(FixedUpdate, RunsAtFixedStepsOfEngineTime) {
    World world;
    Recorder& a = world.Add(world.Object("A"), "a");
    a.recordFixed = true;
    world.engine.Step();  // Start happens after the fixed stage of the first frame
    world.journal.Take();

    world.engine.StepFrames(29);  // to 1 s at 30 fps: 50 steps of 0.02 s in all

    long fixed = 0;
    // Each match adds 1. The Update and LateUpdate entries of the same frames are in the journal
    // too and add 0.
    for (const auto& event : world.journal.Take()) fixed += event == "a.FixedUpdate";
    EXPECT_EQ(fixed, 50 - 1);  // the step of the first frame ran before Start
}

}  // namespace
}  // namespace engine::test
