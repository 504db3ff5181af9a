#pragma once

#include <coroutine>
#include <cstdint>

namespace engine {

using TaskId = std::uint64_t;

// Where the frame loop stands, as the task waits see it.
struct TaskTiming {
    long frame = 0;
    double time = 0;
    bool inEndOfFrame = false;
};

enum class TaskWaitKind { None, Seconds, NextFrame, EndOfFrame, Poll };

// Book-keeping of one started task: which coroutine of its chain runs next
// and what it waits for. Owned by the TaskScheduler.
struct TaskState {
    TaskId id = 0;
    const void* owner = nullptr;
    const TaskTiming* timing = nullptr;
    std::coroutine_handle<> leaf;

    TaskWaitKind wait = TaskWaitKind::None;
    long waitFrame = 0;
    bool waitInEndOfFrame = false;
    double resumeAt = 0;
    const void* pollObject = nullptr;
    bool (*poll)(const void*) = nullptr;

    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    void Suspend(std::coroutine_handle<> at, TaskWaitKind kind) {
        leaf = at;
        wait = kind;
        waitFrame = timing->frame;
        waitInEndOfFrame = timing->inEndOfFrame;
    }
};

}  // namespace engine
