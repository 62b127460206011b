#pragma once
#include <glm/vec2.hpp>

#include "engine/platform/input_events.h"

namespace crankels {

// Turns the mouse wheel into a pinch of two fingers around the pointer, as a phone player would zoom: the
// first notch puts both fingers down, each notch moves them apart (wheel up, zooming in) or together, and a
// pause of `releaseAfter` seconds lifts them. The fingers never come closer than a minimum, so a long spin
// the other way keeps them apart.
class WheelPinch {
 public:
  static constexpr int firstFinger = 1000;
  static constexpr float startDistance = 200.0f;
  static constexpr float minDistance = 20.0f;
  static constexpr float pixelsPerNotch = 24.0f;
  static constexpr double releaseAfter = 0.15;

  void OnWheel(glm::vec2 at, float notches, double now, InputQueue& queue);
  // Lifts the fingers once the wheel has rested; call once a frame.
  void Update(double now, InputQueue& queue);
  bool active() const { return active_; }

 private:
  void Place(PointerPhase phase, glm::vec2 delta, InputQueue& queue);

  bool active_ = false;
  glm::vec2 centre_{0.0f};
  float distance_ = startDistance;
  double last_ = 0;
};

}  // namespace crankels
