/*
 * Steps a suspended coroutine once the wait stored in its promise is over. StepHandle recurses
 * down the chain of awaited children, so a parent stays suspended until its child ends, then
 * resumes within that same step.
 */
#include "engine/core/routine.h"

namespace crankels {

// Returns true when the routine behind the handle has ended.
bool Routine::StepHandle(Handle handle, float delta, float unscaledDelta) {
  promise_type& promise = handle.promise();
  Wait& wait = promise.wait;
  bool resume = false;
  switch (wait.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame:
      resume = true;
      break;
    case Wait::Kind::Scaled:
      // Seconds(0.25) stepped by 0.1 leaves 0.15, 0.05, then -0.05, and resumes on the third step;
      // the overshoot is dropped.
      wait.seconds -= delta;
      resume = wait.seconds <= 0;
      break;
    case Wait::Kind::Unscaled:
      wait.seconds -= unscaledDelta;
      resume = wait.seconds <= 0;
      break;
    case Wait::Kind::Condition:
      resume = !wait.condition || wait.condition();
      break;
    case Wait::Kind::Child:
      if (promise.child && !StepHandle(promise.child, delta, unscaledDelta)) return false;
      if (promise.child) {
        // Taken before destroy(), which frees the promise that holds it.
        std::exception_ptr childError = promise.child.promise().error;
        std::exchange(promise.child, nullptr).destroy();
        if (childError) std::rethrow_exception(childError);
      }
      resume = true;
      break;
  }
  if (!resume) return false;
  // Cleared before resuming, because the body stores its next wait while it runs.
  wait = {};
  handle.resume();
  return handle.done();
}

void Routine::Step(float delta, float unscaledDelta) {
  if (done()) return;
  StepHandle(handle_, delta, unscaledDelta);
  if (handle_.done() && handle_.promise().error) {
    std::exception_ptr error = std::exchange(handle_.promise().error, nullptr);
    std::rethrow_exception(error);
  }
}

}  // namespace crankels
