#pragma once
// Timed tasks: C++20 coroutines owned by the behaviour that starts them (Behaviour::StartCoroutine).
// The first step runs at once, up to the first wait. A task may wait for the next frame, for seconds of
// scaled or real time, for a predicate, or for another task (`co_await OtherTask()` runs it inline).
// A task ends when it returns, is stopped, or its behaviour's object is destroyed or deactivated.
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coroutine.h"

namespace eng {

namespace detail {
// Resumes another coroutine from an await_suspend, where symmetric transfer is unavailable. Kept out of line:
// inlined, the compiler turns it back into the tail call it cannot compile correctly.
void ResumeOther(std::coroutine_handle<> h) noexcept;
}  // namespace detail

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if GAME_NO_SYMMETRIC_TRANSFER
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) detail::ResumeOther(c);
            }
#else
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept {
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        Reset();
    }

    bool Valid() const {
        return bool(h_);
    }
    bool Done() const {
        return !h_ || h_.done();
    }
    Handle GetHandle() const {
        return h_;
    }

    // Awaiting a task from another task runs it inline; the caller goes on when it returns.
    bool await_ready() const noexcept {
        return !h_ || h_.done();
    }
#if GAME_NO_SYMMETRIC_TRANSFER
    void await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        detail::ResumeOther(h_);
    }
#else
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
#endif
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Identifies a started task so that it can be stopped. Zero means none.
struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Called by the awaitables below to park the running task.
void ParkNextFrame(std::coroutine_handle<> h);
void ParkScaled(std::coroutine_handle<> h, double seconds);
void ParkRealtime(std::coroutine_handle<> h, double seconds);
void ParkUntil(std::coroutine_handle<> h, std::function<bool()> pred);
}  // namespace detail

// co_await NextFrame();  resumes in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkNextFrame(h); }
    void await_resume() const noexcept {}
};
// Seconds of scaled time: paused while timeScale is 0. Always waits at least one frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkScaled(h, seconds); }
    void await_resume() const noexcept {}
};
// Seconds of unscaled (real) time. Always waits at least one frame.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkRealtime(h, seconds); }
    void await_resume() const noexcept {}
};
// Until the predicate holds, tested once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) { detail::ParkUntil(h, std::move(pred)); }
    void await_resume() const noexcept {}
};

}  // namespace eng
