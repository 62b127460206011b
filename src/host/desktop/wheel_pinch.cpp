/*
 * Holds one pinch at a time, opened by a notch and closed by Update, and pushes every change as a
 * pair of pointer samples.
 */
#include "host/desktop/wheel_pinch.h"

#include <algorithm>

namespace crankels {

void WheelPinch::Place(PointerPhase phase, glm::vec2 delta, InputQueue& queue) {
  const glm::vec2 half{distance_ * 0.5f, 0.0f};
  queue.Push(PointerSample{firstFinger, phase, centre_ - half, -delta});
  queue.Push(PointerSample{firstFinger + 1, phase, centre_ + half, delta});
}

void WheelPinch::OnWheel(glm::vec2 at, float notches, double now, InputQueue& queue) {
  if (!active_) {
    active_ = true;
    centre_ = at;
    distance_ = startDistance;
    Place(PointerPhase::Began, {0, 0}, queue);
  }
  const float before = distance_;
  distance_ = std::max(minDistance, distance_ + notches * pixelsPerNotch);
  // The step comes from the clamped distance: at 30 apart, one notch down stops at 20, so each
  // finger moves 5, not 12.
  Place(PointerPhase::Moved, {(distance_ - before) * 0.5f, 0.0f}, queue);
  last_ = now;
}

void WheelPinch::Update(double now, InputQueue& queue) {
  if (!active_ || now - last_ < releaseAfter) return;
  Place(PointerPhase::Ended, {0, 0}, queue);
  active_ = false;
}

}  // namespace crankels
