#pragma once
#include <glm/vec2.hpp>

namespace crankels {

// The part of the screen that no notch, rounded corner or system bar covers, in pixels from each edge.
struct SafeArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What the game draws into: a window on the desktop, a canvas on the web, an off-screen buffer in tests. The host
// keeps it; the size may change between frames when the player resizes or turns the device.
class Surface {
 public:
  virtual ~Surface() = default;
  // The drawable size in pixels, which on a dense screen is larger than the window's size in points.
  virtual glm::ivec2 pixelSize() const = 0;
  virtual SafeArea safeArea() const = 0;
};

}  // namespace crankels
