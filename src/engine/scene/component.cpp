/*
 * Switches a component on and off and runs its routines, while the lists that span components stay
 * with the world. SetEnabled pairs OnEnable with OnDisable through `enabledCalled_`. The routine
 * methods keep `routines_` and `routineStartFrames_` matched index by index, and leaving a world
 * list is only flagged as stale here.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

World& Component::world() const { return object_->world(); }

// `object_` is null until the component is attached, so this may be asked earlier than world(),
// which has no such test.
bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Out of play only the flag changes; no callback runs.
  if (!created_ || destroyed_ || !object_->activeInHierarchy()) return;
  World& w = world();
  if (enabled && !enabledCalled_) {
    // Set before the callback, so that a SetEnabled(false) inside OnEnable finds it and calls
    // OnDisable.
    enabledCalled_ = true;
    w.JoinFrames(*this);
    if (!hadFirstFrame_) w.pendingFirstFrame_.emplace_back(this);
    w.Guard(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    w.frameCallersStale_ = true;
    w.Guard(*this, "OnDisable", [this] { OnDisable(); });
  }
}

void Component::StartRoutine(Routine routine) {
  if (routine.done()) return;
  if (destroyed_ || !object_->activeInHierarchy()) {
    Log::Warning("a routine of {} on '{}' was started out of play and dropped", typeName(), object_->name());
    return;
  }
  routines_.push_back(std::move(routine));
  world().JoinRoutines(*this);
  ++world().routinesStarted_;
  // StepRoutines passes over a routine in the frame noted here, so it is not stepped twice in one
  // frame.
  routineStartFrames_.push_back(world().clock().frame());
}

void Component::StopRoutines() {
  ++routineEpoch_;
  if (!routines_.empty() && object_) world().routineHoldersStale_ = true;
  routines_.clear();
  routineStartFrames_.clear();
}

void Component::StepRoutines(float delta, float unscaledDelta) {
  const long frame = world().clock().frame();
  // Index by index: a routine may start others, or stop them all (ending its own object).
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routineStartFrames_[i] == frame || routines_[i].done()) continue;
    // Move the routine out while it runs so that the list may change under it.
    Routine running = std::move(routines_[i]);
    const int epoch = routineEpoch_;
    try {
      running.Step(delta, unscaledDelta);
    } catch (const std::exception& error) {
      Log::Error("a routine of {} on '{}' failed: {}", typeName(), object_->name(), error.what());
      running = Routine();
    }
    // StopRoutines during the step cleared the list: the running one ends with the rest.
    if (routineEpoch_ != epoch) return;
    if (!running.done() && !destroyed_ && object_->activeInHierarchy()) routines_[i] = std::move(running);
  }
  const bool had = !routines_.empty();
  // Backwards, so that erasing does not shift entries still to be checked.
  for (std::size_t i = routines_.size(); i-- > 0;) {
    if (routines_[i].done()) {
      routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(i));
      routineStartFrames_.erase(routineStartFrames_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (had && routines_.empty()) world().routineHoldersStale_ = true;
}

void Component::DestroyObject() const { object_->Destroy(); }

// `destroyed_` stays false here, so the component still counts as in play until the world handles
// the mark.
void Component::Destroy() {
  if (destroyed_) return;
  world().markedComponents_.emplace_back(this);
}

}  // namespace crankels
