#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

/// A routine's coroutine object. Create one by calling a member function that returns Routine and
/// hand it to Behaviour::startRoutine, which owns it from then on.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What a suspended routine waits for; the frame loop fills in the absolute times.
    struct Wait {
        enum class Kind { NextFrame, Seconds, Until, Child };
        Kind kind = Kind::NextFrame;
        float seconds = 0;        // Seconds: the wait asked for, in scaled time
        double until = 0;         // Seconds: the scaled time to resume at, once settled
        bool settled = false;     // the frame loop has stamped `until` and `frame`
        std::uint64_t frame = 0;  // the frame the wait began in; a routine never resumes in it
        std::function<bool()> predicate;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Gives up ownership of the coroutine frame.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    /// `co_await child()` runs the child at once and goes on when it has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() noexcept;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

  private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = Routine::Wait{Routine::Wait::Kind::Seconds, seconds, 0, false, 0, {}, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = Routine::Wait{}; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait =
            Routine::Wait{Routine::Wait::Kind::Until, 0, 0, false, 0, std::move(predicate), {}};
    }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed (never in the same frame).
inline WaitSeconds waitSeconds(float seconds) {
    return WaitSeconds{seconds};
}
/// Resumes in the next frame.
inline WaitNextFrame nextFrame() {
    return WaitNextFrame{};
}
/// Resumes in the first later frame in which `predicate` holds.
inline WaitUntil waitUntil(std::function<bool()> predicate) {
    return WaitUntil{std::move(predicate)};
}

}  // namespace engine
