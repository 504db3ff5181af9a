/*
 * Gives tests a component that reports its lifecycle calls as text, so that call order can be
 * compared as a list of strings. Each Recorder appends to a Journal owned by the test, which
 * several recorders can share to get one common order.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine::test {

// Shared list of "tag.Event" entries, in call order.
struct Journal {
    std::vector<std::string> events;
    void Add(std::string event) { events.push_back(std::move(event)); }
    // Hands over the entries and leaves the list empty, so the next call returns only what came
    // later.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Records its lifecycle calls; optional actions run inside them.
class Recorder : public Component {
public:
    // Keeps a reference to the journal, which must outlive the recorder because OnDisable and
    // OnDestroy still write to it.
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onEnable, onDisable, onDestroy;
    // Off by default, so tests that compare whole frames need not list the fixed steps.
    bool recordFixed = false;

    void Awake() override { Note("Awake", onAwake); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void FixedUpdate() override {
        if (recordFixed) journal_.Add(tag_ + ".FixedUpdate");
    }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { journal_.Add(tag_ + (paused ? ".Pause" : ".Resume")); }

private:
    void Note(const char* event, const std::function<void(Recorder&)>& action) {
        // Noted before the action runs, so the entry stays even if the action throws, and events
        // caused by the action come after it.
        journal_.Add(tag_ + "." + event);
        if (action) action(*this);
    }

    Journal& journal_;
    std::string tag_;
};

}  // namespace engine::test
