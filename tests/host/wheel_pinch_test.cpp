/*
 * Checks that turning the mouse wheel acts as a pinch of two made-up fingers. Notches change the
 * distance between them, and Update lifts them once the wheel has rested. The samples come in
 * pairs, one per finger, so the events are read two at a time.
 */
#include "host/desktop/wheel_pinch.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace crankels {
namespace {

// Distance between the fingers of the pair that ends at `last`, which must be at least 1.
float Spread(const std::vector<InputEvent>& events, std::size_t last) {
  const auto& a = std::get<PointerSample>(events[last - 1]);
  const auto& b = std::get<PointerSample>(events[last]);
  return glm::distance(a.position, b.position);
}

TEST(WheelPinch, WheelNotchesMoveTwoFingersApartAndARestLiftsThem) {
  InputQueue queue;
  WheelPinch pinch;
  pinch.OnWheel({400, 300}, 2, 0.0, queue);
  pinch.OnWheel({400, 300}, -1, 0.05, queue);
  // At 0.1 the last notch is 0.05 s old and the fingers stay down; at 0.25 it is 0.2 s old and
  // they are lifted.
  pinch.Update(0.1, queue);
  EXPECT_TRUE(pinch.active());
  pinch.Update(0.25, queue);
  EXPECT_FALSE(pinch.active());
  const std::vector<InputEvent> events = queue.Take();
  ASSERT_EQ(events.size(), 8u);  // down, two moves, up; two fingers each
  const PointerPhase phases[] = {PointerPhase::Began, PointerPhase::Moved, PointerPhase::Moved, PointerPhase::Ended};
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& finger = std::get<PointerSample>(events[i]);
    EXPECT_EQ(finger.phase, phases[i / 2]);
    EXPECT_EQ(finger.id, WheelPinch::firstFinger + static_cast<int>(i % 2));
  }
  EXPECT_FLOAT_EQ(Spread(events, 3) - Spread(events, 1), 2 * WheelPinch::pixelsPerNotch);
  // What the camera reads: the previous distance is the positions less their deltas.
  const auto& a = std::get<PointerSample>(events[4]);
  const auto& b = std::get<PointerSample>(events[5]);
  EXPECT_FLOAT_EQ(glm::distance(a.position - a.delta, b.position - b.delta), Spread(events, 3));
  EXPECT_FLOAT_EQ(Spread(events, 5), Spread(events, 3) - WheelPinch::pixelsPerNotch);

  // A new pinch on an emptied queue: events 2 and 3 are its first move, held at the smallest
  // distance however far the wheel turns.
  pinch.OnWheel({0, 0}, -100, 1.0, queue);
  EXPECT_FLOAT_EQ(Spread(queue.Take(), 3), WheelPinch::minDistance);
}

}  // namespace
}  // namespace crankels
