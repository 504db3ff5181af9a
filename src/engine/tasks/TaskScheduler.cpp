/*
 * Keeps started tasks in a list and resumes those whose wait is over. Start runs a task to its
 * first wait; after that BeginFrame sets the clock, and ResumeFrameWaits and ResumeEndOfFrame each
 * make a pass over the list for their own kinds of wait. Release only marks an entry, and Compact
 * erases it once the outermost pass or start ends.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

namespace engine {

namespace {

// Engine time is a sum of float frame times; allow for its rounding.
constexpr double TimeTolerance = 1e-6;

}  // namespace

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler() {
    for (auto& entry : entries_) entry->task.Reset();
}

TaskId TaskScheduler::Start(Task task, const void* owner) {
    if (!task.valid() || task.done()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->state.id = nextId_++;
    entry->state.owner = owner;
    entry->state.timing = &timing_;
    entry->state.leaf = task.handle();
    task.handle().promise().state = &entry->state;
    entry->task = std::move(task);
    Entry& started = *entry;
    // Listed before its first run, so that the task can already be stopped or looked up while it
    // runs.
    entries_.push_back(std::move(entry));

    // Holds off Compact in starts and passes nested inside this run, which would otherwise erase
    // entries still in use.
    ++passDepth_;
    Resume(started);
    --passDepth_;
    // Read before Compact, which may free the entry.
    const TaskId id = started.state.finished ? 0 : started.state.id;
    if (passDepth_ == 0) Compact();
    return id;
}

void TaskScheduler::Stop(TaskId id) {
    for (auto& entry : entries_) {
        if (entry->state.id == id && !entry->state.finished) {
            // A running coroutine cannot be destroyed, so it is only flagged; Resume releases it
            // after it yields.
            entry->state.stopRequested = true;
            if (!entry->state.running) Release(*entry);
        }
    }
}

void TaskScheduler::StopOwner(const void* owner) {
    for (auto& entry : entries_) {
        if (entry->state.owner != owner || entry->state.finished) continue;
        entry->state.stopRequested = true;
        if (!entry->state.running) Release(*entry);
    }
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const auto& entry) {
        return entry->state.id == id && !entry->state.finished && !entry->state.stopRequested;
    });
}

std::size_t TaskScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->state.finished && !entry->state.stopRequested;
    }));
}

void TaskScheduler::BeginFrame(long frame, double time) {
    timing_.frame = frame;
    timing_.time = time;
    timing_.inEndOfFrame = false;
}

void TaskScheduler::ResumeFrameWaits() { RunPass(false); }

void TaskScheduler::ResumeEndOfFrame() {
    timing_.inEndOfFrame = true;
    RunPass(true);
    timing_.inEndOfFrame = false;
}

bool TaskScheduler::Ready(const TaskState& state) const {
    const bool earlierFrame = state.waitFrame < timing_.frame;
    switch (state.wait) {
        case TaskWaitKind::None:
            return false;
        case TaskWaitKind::NextFrame:
            return earlierFrame;
        case TaskWaitKind::Seconds:
            return earlierFrame && timing_.time + TimeTolerance >= state.resumeAt;
        case TaskWaitKind::Poll:
            return state.poll(state.pollObject);
        case TaskWaitKind::EndOfFrame:
            // Awaited during frame 7's update, it resumes at the end of frame 7; awaited at that
            // end, not before frame 8.
            return earlierFrame || !state.waitInEndOfFrame;
    }
    return false;
}

void TaskScheduler::RunPass(bool endOfFrame) {
    ++passDepth_;
    // Tasks started during the pass already ran up to their first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        TaskState& state = entry.state;
        if (state.finished || state.stopRequested || state.running) continue;
        const bool atEnd = state.wait == TaskWaitKind::EndOfFrame;
        if (atEnd != endOfFrame) continue;
        bool ready = false;
        // A poll calls the request's own code, which may throw; that ends this task alone and the
        // pass goes on.
        try {
            ready = Ready(state);
        } catch (...) {
            if (onError_) onError_(state.owner, std::current_exception());
            Release(entry);
            continue;
        }
        if (ready) Resume(entry);
    }
    --passDepth_;
    if (passDepth_ == 0) Compact();
}

void TaskScheduler::Resume(Entry& entry) {
    TaskState& state = entry.state;
    state.wait = TaskWaitKind::None;
    state.running = true;
    // Runs the innermost coroutine, and may pass through parents and new children before it
    // returns.
    state.leaf.resume();
    state.running = false;
    if (entry.task.done()) {
        // Copied out first, since the promise goes with the frame. The handler may stop this
        // owner's tasks and so release the entry already; the second Release then finds an empty
        // task.
        std::exception_ptr error = entry.task.handle().promise().exception;
        if (error && onError_) onError_(state.owner, error);
        Release(entry);
    } else if (state.stopRequested) {
        Release(entry);
    }
}

void TaskScheduler::Release(Entry& entry) {
    // Set before the frames are freed, so destructors that call back find the task already
    // finished.
    entry.state.finished = true;
    entry.task.Reset();
    needsCompact_ = true;
}

void TaskScheduler::Compact() {
    if (!needsCompact_) return;
    std::erase_if(entries_, [](const auto& entry) { return entry->state.finished; });
    needsCompact_ = false;
}

}  // namespace engine
