#pragma once
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine.h"

namespace crankels {

// A routine: a C++20 coroutine that a component owns and the engine steps once a frame, after OnFrame.
// Its first step runs at once, when it is started. It waits with `co_await Seconds(t)`, `SecondsUnscaled(t)`,
// `NextFrame()`, `Until(condition)` or by awaiting another routine, which then runs as part of it. Destroying
// the Routine ends it wherever it waits; the engine does that when its object is deactivated or destroyed.
class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct Wait {
    enum class Kind { None, Frame, Scaled, Unscaled, Condition, Child } kind = Kind::None;
    float seconds = 0;
    std::function<bool()> condition;
  };

  struct promise_type {
    Wait wait;
    Handle child;
    std::exception_ptr error;

    promise_type() = default;
    promise_type(const promise_type&) = delete;
    promise_type& operator=(const promise_type&) = delete;
    // A routine ended while it awaited a child takes the child with it.
    ~promise_type() {
      if (child) child.destroy();
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }

  // Advances by one frame of the given scaled and unscaled seconds; resumes the body when its wait is over.
  // Rethrows what the body threw.
  void Step(float delta, float unscaledDelta);

  // Awaiting a routine runs it as a child: the caller goes on when the child has ended.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = {Wait::Kind::Child, 0, {}};
    parent.promise().child = std::exchange(handle_, nullptr);
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) std::exchange(handle_, nullptr).destroy();
  }
  static bool StepHandle(Handle handle, float delta, float unscaledDelta);

  Handle handle_;
};

// The awaitable waits. Each stores what it waits for in the routine's promise.
struct WaitAwaiter {
  Routine::Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {{Routine::Wait::Kind::Frame, 0, {}}}; }
inline WaitAwaiter Seconds(float seconds) { return {{Routine::Wait::Kind::Scaled, seconds, {}}}; }
inline WaitAwaiter SecondsUnscaled(float seconds) { return {{Routine::Wait::Kind::Unscaled, seconds, {}}}; }
inline WaitAwaiter Until(std::function<bool()> condition) {
  return {{Routine::Wait::Kind::Condition, 0, std::move(condition)}};
}

}  // namespace crankels
