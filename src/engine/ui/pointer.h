#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace crankels {

class SceneObject;

// What a pointer handler hears, in screen pixels (origin top left).
struct PointerEvent {
  int pointerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  int touchCount = 0;
  SceneObject* hit = nullptr;  // what lies under the pointer now; valid during the call only
};

enum PointerEvents : std::uint32_t {
  kPointerEnter = 1 << 0,
  kPointerExit = 1 << 1,
  kPointerDown = 1 << 2,
  kPointerUp = 1 << 3,
  kPointerClick = 1 << 4,
  kBeginDrag = 1 << 5,
  kDrag = 1 << 6,
  kEndDrag = 1 << 7,
};

// Implemented by components that take pointer events. Each event goes to the first handler of it found from the
// touched object up through its parents; pointerEvents() says which events a handler takes.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual std::uint32_t pointerEvents() const = 0;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace crankels
