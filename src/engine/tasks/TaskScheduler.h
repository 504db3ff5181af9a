#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskState.h"

namespace engine {

// Runs started tasks at the frame loop's two task stages. A task belongs to
// an owner (a component) and can be stopped with it; stopping frees its
// coroutine frames at once, or right after it yields if it is running.
class TaskScheduler {
public:
    // Called with the owner and the exception that ended one of its tasks.
    using ErrorHandler = std::function<void(const void* owner, std::exception_ptr error)>;

    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    // Runs the task up to its first wait; returns 0 when it needs no more frames.
    TaskId Start(Task task, const void* owner);
    void Stop(TaskId id);
    void StopOwner(const void* owner);
    bool IsRunning(TaskId id) const;
    std::size_t runningCount() const;

    // Frame loop entries, in frame order.
    void BeginFrame(long frame, double time);
    void ResumeFrameWaits();
    void ResumeEndOfFrame();

private:
    struct Entry {
        TaskState state;
        Task task;
    };

    bool Ready(const TaskState& state) const;
    void RunPass(bool endOfFrame);
    void Resume(Entry& entry);
    void Release(Entry& entry);
    void Compact();

    // Entries stay put while tasks start others in the middle of a pass.
    std::vector<std::unique_ptr<Entry>> entries_;
    TaskTiming timing_;
    ErrorHandler onError_;
    TaskId nextId_ = 1;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
