/*
 * Turns the events queued between frames into one frame's state. BeginFrame drops ended touches,
 * resets the rest, then applies the queue in order, holding back what must wait for the next
 * frame. Pinch, keys and text are simply handed over and their queues emptied, so they last one
 * frame.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace crankels {

// Null when no such finger is present. The pointer leads into touches_, so don't keep it past the
// next BeginFrame.
const Touch* Input::FindTouch(int id) const {
  for (const Touch& touch : touches_)
    if (touch.id == id) return &touch;
  return nullptr;
}

bool Input::KeyPressed(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(), [key](const KeyInput& input) { return input.key == key; });
}

void Input::BeginFrame() {
  // Fingers that ended last frame are gone; the others stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.delta = glm::vec2(0.0f);
  }
  std::vector<PointerInput> later;
  std::vector<int> beganNow;
  for (const PointerInput& input : queued_) {
    const bool waiting =
        std::any_of(later.begin(), later.end(), [&](const auto& other) { return other.id == input.id; });
    if (waiting) {  // keep a finger's events in order once one of them waits
      later.push_back(input);
      continue;
    }
    auto found = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == input.id; });
    switch (input.kind) {
      case PointerInput::Kind::Down:
        if (found != touches_.end()) break;  // a second press of a held finger means nothing
        touches_.push_back({input.id, TouchPhase::Began, input.position, glm::vec2(0.0f)});
        beganNow.push_back(input.id);
        break;
      case PointerInput::Kind::Move:
        if (found == touches_.end()) break;
        // Summed, since several moves may come in a frame: x going 10, 14, 11 gives a delta of 1.
        found->delta += input.position - found->position;
        found->position = input.position;
        // A finger that began this frame stays Began even if it also moved.
        if (found->phase == TouchPhase::Stationary) found->phase = TouchPhase::Moved;
        break;
      case PointerInput::Kind::Up:
      case PointerInput::Kind::Cancel:
        if (found == touches_.end()) break;
        if (std::find(beganNow.begin(), beganNow.end(), input.id) != beganNow.end()) {
          // A quick tap thus reads Began in one frame, Ended in the next, and is gone in the
          // third.
          later.push_back(input);
          break;
        }
        found->delta += input.position - found->position;
        found->position = input.position;
        found->phase = input.kind == PointerInput::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  // Held-back events now head the queue, ahead of whatever the host pushes next.
  queued_ = std::move(later);
  pinch_ = queuedPinch_;
  queuedPinch_ = 0;
  keys_ = std::move(queuedKeys_);
  queuedKeys_.clear();
  text_ = std::move(queuedText_);
  queuedText_.clear();
}

}  // namespace crankels
