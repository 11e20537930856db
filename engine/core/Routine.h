#pragma once
// Timed routines: C++20 coroutines that wait in seconds of game time.
//
//   rl::Routine Blink() {
//       co_await rl::WaitSeconds{0.5f};
//       ...
//   }
//   StartCoroutine(Blink());
#include <coroutine>
#include <exception>
#include <utility>

namespace rl {

class Routine {
  public:
    struct promise_type {
        // What the routine waits for when suspended: seconds of game time, or the next frame.
        float waitSeconds = 0;
        bool waitFrame = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Suspends the routine for this many seconds of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds;
        h.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = 0;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};

}  // namespace rl
