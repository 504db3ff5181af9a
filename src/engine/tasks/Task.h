/*
 * Connects coroutines to the scheduler through a shared TaskState. A Task owns one coroutine
 * frame; a co_await inside it goes through await_transform, which picks an awaiter, and a
 * suspending awaiter notes in the state what to wait for before control returns to whoever resumed
 * the chain. Awaiting another Task lends the same state to the child and runs it at once, and the
 * child's final suspend hands control back to the parent. The state has to be set before the first
 * wait.
 */
#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/tasks/TaskState.h"
#include "engine/tasks/Wait.h"

namespace engine {

class Task;

// Anything a task can wait on until it reports completion (a request).
template <typename T>
concept Completable = requires(const std::remove_reference_t<T>& t) {
    { t.Done() } -> std::convertible_to<bool>;
};

// A frame-stepped routine: a coroutine that does not run until started
// (Component::StartTask or TaskScheduler::Start) and then advances only at
// its waits. co_await another Task to run it and continue when it ends;
// its exception then comes out of the co_await.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle self) noexcept {
                    promise_type& p = self.promise();
                    // A root task has nobody to continue, so control returns to the caller of
                    // resume(). The frame stays suspended at its end, where done() holds and the
                    // exception can still be read.
                    if (!p.continuation) return std::noop_coroutine();
                    // The child is finished and must not be resumed again, so the parent becomes
                    // the leaf before it runs.
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        // Kept for later: a child's exception is rethrown in the parent by ChildAwaiter, a root's
        // is read by the scheduler.
        void unhandled_exception() { exception = std::current_exception(); }

        // With these overloads a task can co_await only what they accept. A named Task needs
        // std::move, since its overload takes an rvalue and the child moves into the awaiter.
        auto await_transform(Wait::Seconds wait);
        auto await_transform(Wait::NextFrame);
        auto await_transform(Wait::EndOfFrame);
        auto await_transform(Task&& child);
        template <typename T>
            requires Completable<T>
        auto await_transform(T&& request);
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    Handle handle() const { return handle_; }
    // Frees the coroutine frame (and those of the tasks it awaits).
    void Reset() {
        // Clears the handle before destroying, so code run by the frame's destructors sees an
        // empty task. The coroutine must be suspended here. An awaited child goes with the frame,
        // because the ChildAwaiter inside owns it.
        if (handle_) std::exchange(handle_, {}).destroy();
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {

inline TaskState& StateOf(Task::Handle h) {
    if (!h.promise().state) throw std::logic_error("a task waited before it was started");
    return *h.promise().state;
}

struct SecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        TaskState& state = StateOf(h);
        state.Suspend(h, TaskWaitKind::Seconds);
        // An absolute time: waiting 0.5 at time 10 stores 10.5.
        state.resumeAt = state.timing->time + seconds;
    }
    void await_resume() const noexcept {}
};

struct FrameAwaiter {
    TaskWaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { StateOf(h).Suspend(h, kind); }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    Task child;
    // An empty or finished child does not suspend the parent, though a finished one's exception
    // still comes out of await_resume.
    bool await_ready() const noexcept { return !child.valid() || child.done(); }
    std::coroutine_handle<> await_suspend(Task::Handle parent) {
        TaskState& state = StateOf(parent);
        Task::promise_type& p = child.handle().promise();
        // Child and parent share one state, so a wait deep in the chain reaches the root's
        // scheduler entry. Returning the child's handle starts it straight away, within the same
        // resume.
        p.state = &state;
        p.continuation = parent;
        state.leaf = child.handle();
        state.wait = TaskWaitKind::None;
        return child.handle();
    }
    void await_resume() {
        if (child.valid() && child.handle().promise().exception)
            std::rethrow_exception(child.handle().promise().exception);
    }
};

// Holds the request by reference when given an lvalue, by value otherwise.
template <typename T>
struct PollAwaiter {
    T request;
    bool await_ready() const { return static_cast<bool>(request.Done()); }
    void await_suspend(Task::Handle h) {
        TaskState& state = StateOf(h);
        state.Suspend(h, TaskWaitKind::Poll);
        // The awaiter lives in the suspended frame, so a request held by value keeps its address.
        // One held by reference must outlive the wait.
        state.pollObject = &request;
        state.poll = [](const void* object) {
            return static_cast<bool>(static_cast<const std::remove_reference_t<T>*>(object)->Done());
        };
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

inline auto Task::promise_type::await_transform(Wait::Seconds wait) { return detail::SecondsAwaiter{wait.seconds}; }
inline auto Task::promise_type::await_transform(Wait::NextFrame) {
    return detail::FrameAwaiter{TaskWaitKind::NextFrame};
}
inline auto Task::promise_type::await_transform(Wait::EndOfFrame) {
    return detail::FrameAwaiter{TaskWaitKind::EndOfFrame};
}
inline auto Task::promise_type::await_transform(Task&& child) { return detail::ChildAwaiter{std::move(child)}; }
template <typename T>
    requires Completable<T>
auto Task::promise_type::await_transform(T&& request) {
    return detail::PollAwaiter<T>{std::forward<T>(request)};
}

}  // namespace engine
